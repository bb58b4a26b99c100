#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu entry and the AppStream metadata pass their validators without a
# remark, and name the same application.
# Usage: check_desktop_metadata.sh DESKTOP_FILE METAINFO_FILE
set -eu
desktop=$1
metainfo=$2
out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; exit 1; }
if [ -n "$out" ]; then echo "desktop-file-validate: $out"; exit 1; fi
appstreamcli validate --no-net --explain "$metainfo"
id=$(basename "$desktop" .desktop)
grep -q "<id>$id</id>" "$metainfo" || { echo "the metainfo does not name $id"; exit 1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  { echo "the metainfo does not launch $id.desktop"; exit 1; }
