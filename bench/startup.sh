#!/bin/sh
# Launch of the program under Xvfb, in an empty folder and in a 100,000-file
# folder on tmpfs (BENCH_MILLION=1 adds 1,000,000 files): to its main window
# on screen (goal: the full folder within 1.3x the empty one), and to its
# entry list filled (goal: full - empty within 1.5x `ls -1U` of the folder);
# medians of per-round ratios.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib"
build=$(cd "$1" && pwd)
count=${STARTUP_FILES:-100000}
rounds=${STARTUP_ROUNDS:-7}
program="$build/tallyfix"
probe="$build/bench/startup_x11"
filled="$build/bench/startup_ui"
maker="$build/bench/listing_ui"
for needed in "$program" "$probe" "$filled" "$maker"; do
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
xvfb() { xvfb-run -a -s "-screen 0 1024x768x24 -br -nolisten tcp" "$@"; }
status=0
echo "-- to the window on screen: empty folder against $count files, $rounds rounds, Xvfb without a window manager"
# -br: a black screen, so the probe sees when the window is painted.
xvfb "$probe" "$program" "$work/empty" "$work/full" "$rounds" 1.3 || status=1
echo "-- to the list filled: empty folder against $count files, $rounds rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
xvfb "$filled" compare "$work/empty" "$work/full" "$rounds" 1.5 || status=1
if [ "${BENCH_MILLION:-0}" = 1 ]; then
  rm -rf "$work/full"
  QT_QPA_PLATFORM=offscreen "$maker" make "$work/million" 1000000
  echo "-- to the list filled: empty folder against 1000000 files, ${MILLION_ROUNDS:-3} rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  xvfb "$filled" compare "$work/empty" "$work/million" "${MILLION_ROUNDS:-3}" 1.5 || status=1
else
  echo "-- 1,000,000 files: not run (BENCH_MILLION=1 runs it)"
fi
exit $status
