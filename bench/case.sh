#!/bin/sh
# Upper-casing every other file of a 20,000-file directory on tmpfs (a
# fragmented selection of 10,000 ranges): Tallyfix's case command through its
# own entry list, the same from the main window's button with the refills of
# both lists, a plain renameat2 loop (the floor, then one `ls -1U` for the
# window's refills) and perl rename, each on a fresh directory, in turning
# order; every result is checked. Judges the medians of per-round ratios.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib"
build=$(cd "$1" && pwd)
bench="$build/bench/case_ui"
count=${CASE_FILES:-20000}
rounds=${CASE_ROUNDS:-7}
[ -x "$bench" ] || { echo "case: $bench is not built" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

work=$(bench_make_work)
trap 'bench_remove_work "$work"' EXIT INT TERM
bench_print_fs "$work"

# Debian's package "rename" installs the perl tool as file-rename.
perl_rename=$(command -v file-rename || true)
[ -n "$perl_rename" ] || { echo "case: perl rename missing (scripts/install-deps --bench)" >&2; exit 1; }

now() { date +%s%N; }
: >"$work/rounds"
round=1
while [ "$round" -le "$rounds" ]; do
  case $((round % 4)) in
    1) order="tallyfix floor perl window" ;;
    2) order="floor perl window tallyfix" ;;
    3) order="perl window tallyfix floor" ;;
    *) order="window tallyfix floor perl" ;;
  esac
  for tool in $order; do
    dir="$work/$tool"
    "$bench" make "$dir" "$count"
    case "$tool" in
      tallyfix) set -- $("$bench" tallyfix "$dir" 2>/dev/null)
                tallyfix_ms=$1 fragmented_ms=$2 range_ms=$3 ;;
      window) window_ms=$("$bench" window "$dir" 2>/dev/null) ;;
      floor) set -- $("$bench" floor "$dir")
             floor_ms=$1 ls_ms=$2 ;;
      perl) (cd "$dir" && ls -1 | sort -f | awk 'NR % 2 == 1' >"$work/selected")
            start=$(now)
            (cd "$dir" && xargs -d '\n' "$perl_rename" 'y/a-z/A-Z/' -- <"$work/selected")
            perl_ms=$(( ($(now) - start) / 1000000 )) ;;
    esac
    "$bench" check "$dir" || { echo "case: $tool left the names wrong" >&2; exit 1; }
    rm -rf "$dir"
  done
  echo "$tallyfix_ms $floor_ms $perl_ms $fragmented_ms $range_ms $window_ms $ls_ms" >>"$work/rounds"
  round=$((round + 1))
done

echo "-- $count files, every other selected ($((count / 2)) ranges), $rounds rounds; ms, median (load $(cut -d' ' -f1-3 /proc/loadavg))"
awk '{ t[NR] = $1; f[NR] = $2; p[NR] = $3; s[NR] = $4; r[NR] = $5; w[NR] = $6; l[NR] = $7 }
  function median(a,   n, i, j, x) { n = 0; for (i in a) x[++n] = a[i]
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && x[j - 1] > x[j]; --j) { v = x[j]; x[j] = x[j - 1]; x[j - 1] = v }
    return (n % 2) ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2 }
  END { printf "  tallyfix case command %.1f, floor %.1f, perl rename %.1f\n", median(t), median(f), median(p)
        printf "  selection read: fragmented %.3f, one range %.3f\n", median(s), median(r)
        printf "  from the window with both refills %.1f, ls -1U %.1f\n", median(w), median(l) }' "$work/rounds"
status=0
bench_judge "tallyfix command / floor renames" \
  "$(awk '{ print $1, $2 }' "$work/rounds" | bench_ratio_spread)" 1.1 || status=1
bench_judge "window command / (floor renames + ls -1U)" \
  "$(awk '{ print $6, $2 + $7 }' "$work/rounds" | bench_ratio_spread)" 1.5 || status=1
bench_judge "perl rename / tallyfix command" \
  "$(awk '{ print $3, $1 }' "$work/rounds" | bench_ratio_spread)" 2.0 at-least || status=1
# A floor of 0.05 ms keeps the ratio of two tiny reads meaningful.
bench_judge "fragmented selection read / one range" \
  "$(awk '{ f = $4 < 0.05 ? 0.05 : $4; r = $5 < 0.05 ? 0.05 : $5; print f, r }' "$work/rounds" |
     bench_ratio_spread)" 1.5 || status=1
exit $status
