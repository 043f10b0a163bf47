#!/bin/sh
# File-mode read of a 100,000-file directory into the entry list (search,
# sort, model reset and layout, offscreen) beside `ls -1` and `ls -1U` of the
# same directory, timed by one program with one clock, in en_US.UTF-8; also
# the peak memory the entries add.
set -eu
build=$(cd "$1" && pwd)
count=${LISTING_FILES:-100000}
runs=${LISTING_RUNS:-5}
program="$build/bench/listing_ui"
[ -x "$program" ] || { echo "listing: $program is not built" >&2; exit 1; }

# The locale the figures are taken in; generated once where it is missing.
have_locale() { locale -a 2>/dev/null | grep -qix 'en_US\.utf-\?8'; }
if ! have_locale; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "listing: the locale en_US.UTF-8 is missing; as root run:" >&2
    echo "  apt-get install locales && sed -i 's/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen && locale-gen" >&2
    exit 1
  fi
  command -v locale-gen >/dev/null 2>&1 || {
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends locales >/dev/null
  }
  grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'en_US.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
  have_locale || { echo "listing: could not generate en_US.UTF-8" >&2; exit 1; }
fi
export LC_ALL=en_US.UTF-8
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/files" "$work/empty"
# Names as a camera, an office and a music folder give them, some not ASCII.
(cd "$work/files" && awk -v n="$count" 'BEGIN {
  for (i = 0; i < n; ++i) {
    k = i % 8
    if (k == 0) printf "IMG_%05d.JPG\n", i
    else if (k == 1) printf "report %d.pdf\n", i
    else if (k == 2) printf "notes-%d.txt\n", i
    else if (k == 3) printf "Track%d.mp3\n", i
    else if (k == 4) printf "DSC%05d.jpg\n", i
    else if (k == 5) printf "invoice_%d.PDF\n", i
    else if (k == 6) printf "Café %d.doc\n", i
    else printf "写真_%d.png\n", i
  } }' | xargs -d '\n' touch)

figures=$(cd "$work/empty" && "$program" "$work/files" "$runs")
field() { printf '%s\n' "$figures" | awk -v key="$1" '$1 == key { print $2 }'; }
entries=$(field entries)
ours=$(field read_ms_best)
median=$(field read_ms_median)
ls_sorted=$(field ls_1_ms_best)
ls_unsorted=$(field ls_1U_ms_best)
peak_kib=$(field peak_kib_above_empty)

echo "directory: $count files ($entries listed), locale $LC_ALL, best of $runs"
printf '  %-34s %8s ms   (median %s ms)\n' "Tallyfix File-mode read" "$ours" "$median"
printf '  %-34s %8s ms\n' "ls -1" "$ls_sorted" "ls -1U" "$ls_unsorted"
awk -v ours="$ours" -v sorted="$ls_sorted" -v unsorted="$ls_unsorted" -v kib="$peak_kib" 'BEGIN {
  r1 = ours / sorted; r2 = ours / unsorted; mib = kib / 1024
  printf "  ratio to ls -1:  %.2fx (goal <= 0.3x) %s\n", r1, (r1 <= 0.3 ? "ok" : "MISSED")
  printf "  ratio to ls -1U: %.2fx (goal <= 2.5x) %s\n", r2, (r2 <= 2.5 ? "ok" : "MISSED")
  printf "  peak memory above the empty program: %.1f MiB (goal < 64 MiB) %s\n", mib,
         (mib < 64 ? "ok" : "MISSED")
  exit (r1 <= 0.3 && r2 <= 2.5 && mib < 64) ? 0 : 1
}'
