#!/usr/bin/env bash
# Makes, from the Linux side, the trees that the hostile end-to-end tests
# need, names them to the tests in environment variables, runs the given
# command, and removes the trees again:
# - KESTRUNE_LINUX_NAMES: files whose names Linux allows and Windows does not;
# - KESTRUNE_LARGE_TREE: one folder of 20,000 files, every even-numbered one
#   holding "hit" (made here because Wine creates files in a large folder
#   slowly);
# - KESTRUNE_UNREADABLE: "plain.txt" holding "hit" beside "unreadable.txt",
#   a link to a write-only kernel file that not even root may open for
#   reading (as root, no file of our own can be made unreadable);
# - KESTRUNE_STUCK_LIST: an executable folder whose old list file names a
#   real match ("stale.txt", holding "hit") and is immutable, so that its
#   delete reports success while it stays.
# - KESTRUNE_UNWRITABLE_APP: a folder holding kestrune.exe in which not even
#   root can create a file (chattr +i), undone before the trees go.
# - KESTRUNE_CTRLZ_NAMES: 16 files, all but "nothing.txt" holding "hit", one
#   of them named "ctrlz<U+001A>name.txt", which a share or a Linux file
#   system may hold and Windows' own disks cannot.
# - KESTRUNE_DOTTED_FOLDERS: "x.\indot.txt" beside "x\other.txt", both
#   holding "hit": a folder whose name ends in a dot, which the plain form of
#   a path drops ("x." names "x" there); and in "x.", "y.\deep.txt" beside
#   "y\twin.txt", holding "hit" too.
# - KESTRUNE_CR_NAMES: "cr<CR>name.txt" beside "name.txt", both holding "hit".
# - KESTRUNE_FOLDER_LOOP: "a\up", a link to "..", and "b\two.txt" holding
#   "hit": Wine's DIR /s follows the link until its stack overflows.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
use_private_prefix
top=$(mktemp -d)
trap 'chattr -i "$top/stuck/kestrune_dir.txt" "$top/unwritable" 2>/dev/null || true; rm -rf "$top"' EXIT
mkdir "$top/names" "$top/large" "$top/unreadable" "$top/stuck" "$top/ctrlz"
mkdir -p "$top/dots/x./y." "$top/dots/x./y" "$top/dots/x" "$top/crnames" "$top/loop/a" "$top/loop/b"
printf 'a hit\n' >"$top/dots/x./indot.txt"
printf 'a hit\n' >"$top/dots/x/other.txt"
printf 'a hit\n' >"$top/dots/x./y./deep.txt"
printf 'a hit\n' >"$top/dots/x./y/twin.txt"
printf 'a hit\n' >"$top/crnames/cr"$'\r'"name.txt"
printf 'a hit\n' >"$top/crnames/name.txt"
ln -s .. "$top/loop/a/up"
printf 'a hit\n' >"$top/loop/b/two.txt"
for name in 'star*.txt' 'question?.txt' 'colon:.txt' $'line\nbreak.txt' 'plain.txt'; do
  printf 'a hit\n' >"$top/names/$name"
done
python3 - "$top/large" <<'PY'
import sys
for i in range(20000):
    with open(f'{sys.argv[1]}/f{i:05}.txt', 'w') as f:
        f.write('a hit here' if i % 2 == 0 else 'nothing')
PY
printf 'a hit\n' >"$top/unreadable/plain.txt"
write_only=/sys/bus/platform/uevent
if [ -f "$write_only" ] && ! head -c1 "$write_only" >/dev/null 2>&1; then
  ln -s "$write_only" "$top/unreadable/unreadable.txt"
  KESTRUNE_UNREADABLE=$(winepath -w "$top/unreadable" 2>/dev/null)
  export KESTRUNE_UNREADABLE
fi
printf 'hit\n' >"$top/stuck/stale.txt"
stuck=$(winepath -w "$top/stuck" 2>/dev/null)
printf '%s\\stale.txt\r\n' "$stuck" >"$top/stuck/kestrune_dir.txt"
if chattr +i "$top/stuck/kestrune_dir.txt" 2>/dev/null; then
  export KESTRUNE_STUCK_LIST="$stuck"
fi
mkdir "$top/unwritable"
cp "$KESTRUNE_BUILD/win/src/kestrune.exe" "$top/unwritable/"
if chattr +i "$top/unwritable" 2>/dev/null; then
  KESTRUNE_UNWRITABLE_APP=$(winepath -w "$top/unwritable" 2>/dev/null)
  export KESTRUNE_UNWRITABLE_APP
fi
for name in a b c d e f g h i j k l m n; do
  printf 'a hit\n' >"$top/ctrlz/$name.txt"
done
printf 'a hit\n' >"$top/ctrlz/ctrlz"$'\x1a'"name.txt"
printf 'nothing\n' >"$top/ctrlz/nothing.txt"
KESTRUNE_LINUX_NAMES=$(winepath -w "$top/names" 2>/dev/null)
KESTRUNE_LARGE_TREE=$(winepath -w "$top/large" 2>/dev/null)
KESTRUNE_CTRLZ_NAMES=$(winepath -w "$top/ctrlz" 2>/dev/null)
KESTRUNE_DOTTED_FOLDERS=$(winepath -w "$top/dots" 2>/dev/null)
KESTRUNE_CR_NAMES=$(winepath -w "$top/crnames" 2>/dev/null)
KESTRUNE_FOLDER_LOOP=$(winepath -w "$top/loop" 2>/dev/null)
export KESTRUNE_LINUX_NAMES KESTRUNE_LARGE_TREE KESTRUNE_CTRLZ_NAMES
export KESTRUNE_DOTTED_FOLDERS KESTRUNE_CR_NAMES KESTRUNE_FOLDER_LOOP
"$@"
