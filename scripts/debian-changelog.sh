#!/usr/bin/env bash
# Writes CHANGELOG.md in the format of a Debian changelog, for the package:
# each "## VERSION — DATE [TIME]" section (UTC) becomes one entry, its items
# the entry's lines, wrapped to 80 columns.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: debian-changelog.sh CHANGELOG.md 'NAME <EMAIL>'" >&2; exit 2; }
awk -v who="$2" '
  function flush_item(   words, n, i, line) {
    if (item == "") return
    n = split(item, words, " ")
    line = "  *"
    for (i = 1; i <= n; i++) {
      if (length(line) + 1 + length(words[i]) > 80) { print line; line = "   " }
      line = line " " words[i]
    }
    print line
    item = ""
  }
  function close_entry(   cmd, stamp) {
    flush_item()
    if (version == "") return
    cmd = "date -u -R -d \"" when " UTC\""
    cmd | getline stamp
    close(cmd)
    printf "\n -- %s  %s\n\n", who, stamp
  }
  /^## / {
    close_entry()
    version = $2
    when = $4 (NF >= 5 ? " " $5 : "")
    printf "quorl (%s) unstable; urgency=medium\n\n", version
    next
  }
  /^- / { flush_item(); item = substr($0, 3); next }
  /^  / && item != "" { sub(/^ +/, ""); item = item " " $0; next }
  END { close_entry() }
' "$1"
