#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages render without a warning, have a NAME line that whatis
# reads, pass mandoc's lint, and list every command and exit status of
# tessaret-cli.
# Usage: check_manual_pages.sh DOC_DIR TESSARET_CLI
set -eu
doc=$1
cli=$2
for page in "$doc/tessaret-cli.1.gz" "$doc/tessaret.1.gz"; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then echo "man -l $page: $warnings"; exit 1; fi
  lexgrog "$page"
  lint=$(zcat "$page" | mandoc -T lint -W warning 2>&1 || true)
  if [ -n "$lint" ]; then echo "mandoc -T lint $page: $lint"; exit 1; fi
done
text=$(MANWIDTH=200 man -l "$doc/tessaret-cli.1.gz" 2>/dev/null)
# The commands as the program lists them (the lines "  name  description").
commands=$("$cli" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "no commands in tessaret-cli --help"; exit 1; }
for command in $commands --prepare-only 64 65 66 69 70 73 74 75; do
  echo "$text" | grep -q -e "$command" || { echo "tessaret-cli(1) lacks $command"; exit 1; }
done
