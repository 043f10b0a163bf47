#!/bin/sh
# Launch of the program to its main window on screen, under Xvfb, in an empty
# folder and in a 100,000-file folder on tmpfs; goal: the full folder within
# 1.3x the empty one (median of per-round ratios).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib"
build=$(cd "$1" && pwd)
count=${STARTUP_FILES:-100000}
rounds=${STARTUP_ROUNDS:-7}
program="$build/tallyfix"
probe="$build/bench/startup_x11"
maker="$build/bench/listing_ui"
for needed in "$program" "$probe" "$maker"; do
  [ -x "$needed" ] || { echo "startup: $needed is not built (libxcb1-dev, pkg-config)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null 2>&1 || { echo "startup: xvfb-run missing (scripts/install-deps --bench)" >&2; exit 1; }
unset QT_QPA_PLATFORM
export LC_ALL=C.UTF-8

work=$(bench_make_work)
trap 'bench_remove_work "$work"' EXIT INT TERM
bench_print_fs "$work"
mkdir "$work/empty"
QT_QPA_PLATFORM=offscreen "$maker" make "$work/full" "$count"
echo "-- empty folder against $count files, $rounds rounds, Xvfb without a window manager"
# -br: a black screen, so the probe sees when the window is painted.
xvfb-run -a -s "-screen 0 1024x768x24 -br -nolisten tcp" \
  "$probe" "$program" "$work/empty" "$work/full" "$rounds" 1.3
