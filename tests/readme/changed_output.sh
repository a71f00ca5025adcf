#!/bin/sh
# Changes one character in the first output line of the README's first
# example and expects readme_examples to fail, naming that line. The copy
# ends with that example's paragraph, so only it runs.
# usage: changed_output.sh READ_ME_EXAMPLES README.md TOOLS_DIR DATA_DIR SCRATCH
set -u
driver=$1 readme=$2 tools=$3 data=$4 scratch=$5
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
changed="$scratch/README.md"
line=$(awk '/^    \$ /{seen=1; next}
  seen && /^    / && !/^    > / && $0 != "    ..." {print NR; exit}' "$readme")
[ -n "$line" ] || { echo "no example output found in $readme"; exit 1; }
awk -v line="$line" 'NR == line {print $0 "x"; next}
  NR > line && !/^    / {exit} {print}' "$readme" > "$changed"
if "$driver" "$changed" "$tools" "$data" "$scratch/run" > "$scratch/out" 2>&1; then
  echo "an output changed at line $line still passed"; exit 1
fi
grep -q "^$changed:$line: " "$scratch/out" ||
  { cat "$scratch/out"; echo "the report does not name line $line"; exit 1; }
rm -rf "$scratch"
