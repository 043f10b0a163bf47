#!/bin/sh
# The renumber command copying 200 files of 1 MiB and 5,000 files of 2 KiB
# into the work folder, beside cp of the same files into a folder, on tmpfs,
# alternating; the copies of the first round are checked byte for byte. Goal:
# at most 1.05x cp (median of per-round ratios).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib"
build=$(cd "$1" && pwd)
bench="$build/bench/renumber_bench"
rounds=${RENUMBER_ROUNDS:-5}
[ -x "$bench" ] || { echo "renumber: $bench is not built" >&2; exit 1; }
export LC_ALL=C.UTF-8

work=$(bench_make_work)
trap 'bench_remove_work "$work"' EXIT INT TERM
bench_print_fs "$work"
now() { date +%s%N; }

status=0
run_set() {  # label count bytes
  folder="$work/set"
  rm -rf "$folder"
  "$bench" make "$folder" "$2" "$3"
  : >"$work/rounds"
  r=0
  while [ $r -lt "$rounds" ]; do
    for tool in $( [ $((r % 2)) -eq 0 ] && echo "tallyfix cp" || echo "cp tallyfix"); do
      rm -rf "$folder/temp" "$work/cp-target"
      if [ "$tool" = tallyfix ]; then
        ours=$("$bench" run "$folder" 1)
        if [ $r -eq 0 ]; then
          "$bench" check "$folder" 1 || { echo "renumber: wrong copies" >&2; exit 1; }
        fi
      else
        mkdir "$work/cp-target"
        start=$(now)
        (cd "$folder" && cp -- img* "$work/cp-target/")
        theirs=$(awk -v ns=$(( $(now) - start )) 'BEGIN { printf "%.3f", ns / 1e6 }')
        [ "$(ls "$work/cp-target" | wc -l)" -eq "$2" ] || { echo "renumber: cp failed" >&2; exit 1; }
      fi
    done
    echo "$ours $theirs" >>"$work/rounds"
    r=$((r + 1))
  done
  median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  echo "  $1: tallyfix $(cut -d' ' -f1 "$work/rounds" | median) ms," \
    "cp $(cut -d' ' -f2 "$work/rounds" | median) ms (medians of $rounds rounds)"
  bench_judge "renumber / cp, $1" "$(bench_ratio_spread <"$work/rounds")" 1.05 || status=1
  rm -rf "$folder" "$work/cp-target"
}

run_set "200 x 1 MiB" 200 1048576
run_set "5000 x 2 KiB" 5000 2048
exit $status
