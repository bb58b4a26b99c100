#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of tessaret-cli, sourced in bash, completes commands,
# options and option values.
# Usage: check_bash_completion.sh COMPLETION_FILE TESSARET_CLI
set -eu
source "$1"
cli=$2
complete -p tessaret-cli | grep -q _tessaret_cli

# Completes the words given (the last one is the word under the cursor).
completions() {
  COMP_WORDS=(tessaret-cli "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _tessaret_cli
  echo "${COMPREPLY[*]}"
}
expect() {
  local got
  got=$(completions "${@:2}")
  [ "$got" = "$1" ] || { echo "tessaret-cli ${*:2}: got '$got', expected '$1'"; exit 1; }
}
expect "convert-to-climate convert-to-text calculate configure" c
expect "--prepare-only" calculate --pr
expect "1 2 3 4 5 6" calculate --method ""
expect "--json" report --j
expect "report" help rep
expect "--version" --vers
# Every command the program lists completes.
for command in $("$cli" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z-]*\) .*/\1/p'); do
  [[ " $(completions "") " == *" $command "* ]] || { echo "$command does not complete"; exit 1; }
done
# --dir completes directories only.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/study"
touch "$dir/stray"
expect "$dir/study" weights --dir "$dir/"
