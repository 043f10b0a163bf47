#!/bin/sh
# The renumber command copying 2,000 files of 1 MiB and 10,000 small files,
# beside cp of the same files into a folder, alternating, five rounds each.
# Prints the median times and the ratio (goal: at most 1.05).
set -eu
build=$1
bench="$build/bench/renumber_bench"
work=${BENCH_DIR:-/var/tmp/tallyfix-bench}/renumber
rounds=${ROUNDS:-5}
mkdir -p "$work"

make_set() {  # folder count size-in-bytes
  [ -f "$1/.complete" ] && return
  rm -rf "$1"; mkdir -p "$1"
  head -c "$3" /dev/urandom > "$1/.seed"
  i=0
  while [ $i -lt "$2" ]; do
    cp "$1/.seed" "$1/$(printf 'img%05d.dat' $i)"
    i=$((i + 1))
  done
  rm "$1/.seed"; touch "$1/.complete"
}

now() { date +%s.%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

run_set() {  # label folder
  folder=$2
  : > "$work/ours"; : > "$work/cp"
  r=0
  while [ $r -lt "$rounds" ]; do
    rm -rf "$folder/temp" "$work/cp-target"; sync
    t0=$(now); "$bench" "$folder" 0 >/dev/null; t1=$(now)
    echo "$t1 - $t0" | bc >> "$work/ours"
    rm -rf "$folder/temp"; sync
    mkdir "$work/cp-target"
    t0=$(now); (cd "$folder" && cp -- img* "$work/cp-target/"); t1=$(now)
    echo "$t1 - $t0" | bc >> "$work/cp"
    rm -rf "$work/cp-target"; sync
    r=$((r + 1))
  done
  ours=$(median < "$work/ours"); theirs=$(median < "$work/cp")
  printf '%-22s tallyfix %.3f s   cp %.3f s   ratio %.3f\n' "$1" "$ours" "$theirs" \
    "$(echo "$ours / $theirs" | bc -l)"
}

make_set "$work/large" 2000 1048576
make_set "$work/small" 10000 2048
run_set "2000 x 1 MiB" "$work/large"
run_set "10000 x 2 KiB" "$work/small"
rm -rf "$work/large/temp" "$work/small/temp"
