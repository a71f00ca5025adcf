#!/usr/bin/env bash
# Installs the build into a temporary prefix with `cmake --install` and
# checks the layout a Linux desktop expects; then runs the installed
# programs as a user with a fresh home: ondri-chat must make the user's own
# folder from the installed knowledge and remember across two runs, the
# desktop program must start on that rule too.
#
#   install_test.sh CMAKE BUILD_DIR DATA_DIR PROGRAM...
#
# PROGRAM... are the programs the build made and must install.
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 CMAKE BUILD_DIR DATA_DIR PROGRAM..." >&2
  exit 2
fi
cmake_command="$1"
build_dir="$2"
data_dir="$3"
shift 3
programs=("$@")

work="$(mktemp -d)"
ui=""
cleanup() {
  if [ -n "$ui" ]; then
    kill "$ui" 2>/dev/null || true
    wait "$ui" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
prefix="$work/prefix"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# names DIR: the names in DIR, sorted, on one line.
names() {
  find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | paste -sd ' '
}

"$cmake_command" --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

# bin/ holds the programs and nothing else: no DATA, no tools of the build.
expected_bin="$(printf '%s\n' "${programs[@]}" | sort | paste -sd ' ')"
actual_bin="$(names "$prefix/bin")"
[ "$actual_bin" = "$expected_bin" ] ||
  fail "bin/ holds '$actual_bin', not '$expected_bin'"
for program in "${programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

# share/ondri holds exactly the nine knowledge files, as shipped.
knowledge=(BRN.data JNT.data CNV.data CAS.data PN1.data PN2.data PNF.data
  SPC.data STR.data)
actual_share="$(names "$prefix/share/ondri")"
[ "$actual_share" = "$(printf '%s\n' "${knowledge[@]}" | sort | paste -sd ' ')" ] ||
  fail "share/ondri holds '$actual_share'"
for file in "${knowledge[@]}"; do
  cmp -s "$data_dir/$file" "$prefix/share/ondri/$file" ||
    fail "share/ondri/$file differs from data/$file"
done

# The package's documentation: the copyright, the changelog, and a manual
# page for each program, compressed.
[ -f "$prefix/share/doc/ondri/copyright" ] || fail "no share/doc/ondri/copyright"
gzip -t "$prefix/share/doc/ondri/changelog.gz" 2>/dev/null ||
  fail "no share/doc/ondri/changelog.gz"
for program in "${programs[@]}"; do
  gzip -t "$prefix/share/man/man1/$program.1.gz" 2>/dev/null ||
    fail "no manual page share/man/man1/$program.1.gz"
done

has_ui=0
for program in "${programs[@]}"; do
  [ "$program" = ondri ] && has_ui=1
done
if [ "$has_ui" = 1 ]; then
  desktop="$prefix/share/applications/ondri.desktop"
  icon="$prefix/share/icons/hicolor/32x32/apps/ondri.png"
  [ -f "$desktop" ] || fail "no share/applications/ondri.desktop"
  [ -f "$icon" ] || fail "no share/icons/hicolor/32x32/apps/ondri.png"
  [ -f "$prefix/share/icons/hicolor/64x64/apps/ondri.png" ] ||
    fail "no share/icons/hicolor/64x64/apps/ondri.png"
  grep -qx 'Exec=ondri' "$desktop" || fail "the desktop entry does not run ondri"
  grep -qx 'Icon=ondri' "$desktop" || fail "the desktop entry's icon is not ondri"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
  fi
fi

# A user of the installed programs: a fresh home, nothing chosen.
run_as_user() {
  local home="$1"
  shift
  env -u ONDRI_DATA -u XDG_DATA_HOME HOME="$home" "$@"
}

for program in "${programs[@]}"; do
  [ "$program" = ondri-chat ] || continue
  home="$work/chat-home"
  user="$home/.local/share/ondri"
  mkdir -p "$home"
  run_as_user "$home" "$prefix/bin/ondri-chat" --name mary --seed 1 \
    <<<"my favourite colour is green" >"$work/first.out" 2>"$work/first.err" ||
    fail "first ondri-chat run: $(cat "$work/first.err")"
  run_as_user "$home" "$prefix/bin/ondri-chat" --name mary --seed 1 \
    <<<"what is my favourite colour?" >"$work/second.out" 2>"$work/second.err" ||
    fail "second ondri-chat run: $(cat "$work/second.err")"
  grep -q 'Mary' "$work/second.out" || fail "the second run does not greet Mary"
  grep -qi 'green' "$work/second.out" ||
    fail "the second run forgot the colour: $(cat "$work/second.out")"
  grep -q '^|USER_NAME|>|Mary|' "$user/SPC.data" ||
    fail "SPC.data in the user's folder does not hold the name"
  [ "$(grep -c 'LOGGED IN' "$user/LOG.data")" = 2 ] ||
    fail "LOG.data in the user's folder does not hold both runs"
  cmp -s "$data_dir/BRN.data" "$prefix/share/ondri/BRN.data" ||
    fail "a run changed the installed knowledge"
  [ ! -e "$prefix/share/ondri/LOG.data" ] || fail "a run logged to share/ondri"
done

for program in "${programs[@]}"; do
  [ "$program" = ondri-check ] || continue
  # Without --data it checks the folder the front ends run on: the user's
  # own, made from the installed knowledge.
  home="$work/check-home"
  mkdir -p "$home"
  run_as_user "$home" "$prefix/bin/ondri-check" >"$work/check.out" 2>&1 ||
    fail "ondri-check without --data: $(cat "$work/check.out")"
  [ -f "$home/.local/share/ondri/BRN.data" ] ||
    fail "ondri-check did not find the user's folder: $(cat "$work/check.out")"
done

if [ "$has_ui" = 1 ]; then
  # The desktop program makes its user's folder at start-up and then shows
  # its windows until it is stopped.
  home="$work/ui-home"
  mkdir -p "$home"
  # Started by exec'ing env, not through a function: $! is the program.
  env -u ONDRI_DATA -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$work" "$prefix/bin/ondri" >"$work/ui.log" 2>&1 &
  ui=$!
  for _ in $(seq 200); do
    [ -f "$home/.local/share/ondri/.installed-knowledge" ] && break
    kill -0 "$ui" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$ui" 2>/dev/null; then
    kill "$ui"
    wait "$ui" 2>/dev/null || true
  else
    status=0
    wait "$ui" || status=$?
    fail "ondri ended by itself with status $status: $(cat "$work/ui.log")"
  fi
  ui=""
  # The same lines (written with CR LF); SPC.data is the program's to change.
  for file in "${knowledge[@]}"; do
    if [ ! -f "$home/.local/share/ondri/$file" ]; then
      fail "ondri did not make $file in the user's folder"
    elif [ "$file" != SPC.data ] &&
      ! cmp -s <(tr -d '\r' <"$prefix/share/ondri/$file") \
        <(tr -d '\r' <"$home/.local/share/ondri/$file"); then
      fail "$file in the user's folder is not the installed one"
    fi
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed layout and first runs as expected"
