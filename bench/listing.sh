#!/bin/sh
# File-mode fills of the entry list beside `ls -1` and `ls -1U` of a
# 100,000-file directory on tmpfs (a quarter of the names Japanese): the
# first fill of a fresh process and a refill, in en_US.UTF-8 and ja_JP.UTF-8,
# paired rounds in turning order. BENCH_MILLION=1 adds 1,000,000 files
# (time and memory per entry).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib"
build=$(cd "$1" && pwd)
count=${LISTING_FILES:-100000}
rounds=${LISTING_ROUNDS:-7}
program="$build/bench/listing_ui"
[ -x "$program" ] || { echo "listing: $program is not built" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

work=$(bench_make_work)
trap 'bench_remove_work "$work"' EXIT INT TERM
bench_print_fs "$work"
"$program" make "$work/files" "$count"

status=0
for locale_name in en_US.UTF-8 ja_JP.UTF-8; do
  bench_need_locale "$locale_name" || { status=1; continue; }
  echo "-- $count files, locale $locale_name (load $(cut -d' ' -f1-3 /proc/loadavg))"
  LC_ALL=$locale_name "$program" compare "$work/files" "$rounds" 2>/dev/null || status=1
done

if [ "${BENCH_MILLION:-0}" = 1 ]; then
  rm -rf "$work/files"
  "$program" make "$work/million" 1000000
  for locale_name in en_US.UTF-8 ja_JP.UTF-8; do
    bench_need_locale "$locale_name" || { status=1; continue; }
    echo "-- 1000000 files, locale $locale_name (load $(cut -d' ' -f1-3 /proc/loadavg))"
    LC_ALL=$locale_name "$program" compare "$work/million" "${MILLION_ROUNDS:-3}" million \
      2>/dev/null || status=1
  done
else
  echo "-- 1,000,000 files: not run (BENCH_MILLION=1 runs it, a few minutes more)"
fi
exit $status
