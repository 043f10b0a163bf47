#!/bin/sh
# The renumber command copying 200 files of 1 MiB and 5,000 files of 2 KiB
# into a new work folder, beside cp of the same files into a folder (goal: at
# most 1.0x cp); then replacing 20,000 copies of 2 KiB that already exist in
# the work folder, beside a floor program that writes each copy to a
# temporary name and renames it over the old one (goal: at most 1.2x), on
# tmpfs and on the disk volume of the build folder. Rounds alternate; the
# copies of the first round are checked byte for byte; each figure is the
# median of per-round ratios.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib"
build=$(cd "$1" && pwd)
bench="$build/bench/renumber_bench"
rounds=${RENUMBER_ROUNDS:-5}
[ -x "$bench" ] || { echo "renumber: $bench is not built" >&2; exit 1; }
export LC_ALL=C.UTF-8

work=$(bench_make_work)
disk=$(mktemp -d "$build/renumber-bench-XXXXXX")
trap 'bench_remove_work "$work"; rm -rf "$disk"' EXIT INT TERM
bench_print_fs "$work"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
now() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

status=0
new_copies() {  # label count bytes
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
  echo "  $1: tallyfix $(cut -d' ' -f1 "$work/rounds" | median) ms," \
    "cp $(cut -d' ' -f2 "$work/rounds" | median) ms (medians of $rounds rounds)"
  bench_judge "renumber / cp, $1" "$(bench_ratio_spread <"$work/rounds")" 1.0 || status=1
  rm -rf "$folder" "$work/cp-target"
}

replaced_copies() {  # root
  folder="$1/replace"
  rm -rf "$folder"
  "$bench" make "$folder" 20000 2048
  "$bench" run "$folder" 1 >/dev/null
  fs=$(stat -f -c %T "$1")
  : >"$1/rounds"
  r=0
  while [ $r -lt "$rounds" ]; do
    for tool in $( [ $((r % 2)) -eq 0 ] && echo "run floor" || echo "floor run"); do
      elapsed=$("$bench" "$tool" "$folder" 1)
      if [ "$tool" = run ]; then ours=$elapsed; else theirs=$elapsed; fi
      [ $r -ne 0 ] || "$bench" check "$folder" 1 || { echo "renumber: wrong copies" >&2; exit 1; }
    done
    echo "$ours $theirs" >>"$1/rounds"
    r=$((r + 1))
  done
  echo "  20000 existing x 2 KiB on $fs: tallyfix $(cut -d' ' -f1 "$1/rounds" | median) ms," \
    "floor $(cut -d' ' -f2 "$1/rounds" | median) ms (medians of $rounds rounds)"
  bench_judge "renumber / floor, replacing, $fs" "$(bench_ratio_spread <"$1/rounds")" 1.2 ||
    status=1
  rm -rf "$folder" "$1/rounds"
}

new_copies "200 x 1 MiB" 200 1048576
new_copies "5000 x 2 KiB" 5000 2048
replaced_copies "$work"
replaced_copies "$disk"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
