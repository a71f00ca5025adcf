#!/bin/sh
# Runs vim_test.vim in a headless Vim. Exits 77 (skipped) when there is no
# Vim, or one without the eval, syntax and quickfix features.
#
#   vim_test.sh [VIM [DATA_DIR]]
vim=${1:-vim}
data=${2:-}

if ! command -v "$vim" >/dev/null 2>&1; then
  echo "skipped: no $vim"
  exit 77
fi
features=$("$vim" --version 2>/dev/null)
for feature in eval syntax quickfix; do
  case "$features" in
    *"+$feature"*) ;;
    *) echo "skipped: $vim has no +$feature"; exit 77 ;;
  esac
done

dir=$(cd "$(dirname "$0")/.." && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

ONDRI_EDITOR_DIR=$dir ONDRI_VIM_LOG=$log ONDRI_DATA_DIR=$data \
  "$vim" -Nu NONE -i NONE -n -es -S "$dir/test/vim_test.vim" </dev/null
rc=$?
cat "$log"
if [ "$rc" -ne 0 ] && [ ! -s "$log" ]; then
  echo "vim exited with $rc before writing its results"
fi
exit "$rc"
