#!/bin/sh
# Upper-casing 10,000 files: Tallyfix's case command beside a plain renameat2
# loop (the floor) and perl rename 'y/a-z/A-Z/', each on a fresh directory,
# several rounds; prints medians and ratios.
set -eu
build=$1
bench=$build/bench/case_bench
count=${CASE_BENCH_COUNT:-10000}
rounds=${CASE_BENCH_ROUNDS:-9}
work=$(mktemp -d "${TMPDIR:-/tmp}/tallyfix-case-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Debian's package "rename" installs the perl tool as file-rename; "rename"
# may be another program of that name.
perl_rename=$(command -v file-rename || true)
if [ -z "$perl_rename" ] && rename --version 2>/dev/null | grep -q 'File::Rename'; then
  perl_rename=$(command -v rename)
fi

now() { date +%s%N; }
median() {
  sort -n | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
seconds() { awk -v ns="$1" 'BEGIN { printf "%.4f", ns / 1e9 }'; }

fresh() {
  dir="$work/$1-$2"
  "$bench" make "$dir" "$count"
  sync
}

# The order turns each round, so no tool always runs after the same one.
round=1
while [ "$round" -le "$rounds" ]; do
  case $((round % 3)) in
    1) order="tallyfix floor perl" ;;
    2) order="floor perl tallyfix" ;;
    *) order="perl tallyfix floor" ;;
  esac
  for tool in $order; do
    [ "$tool" = perl ] && [ -z "$perl_rename" ] && continue
    fresh "$tool" "$round"
    start=$(now)
    case "$tool" in
      perl) (cd "$dir" && "$perl_rename" 'y/a-z/A-Z/' -- *) ;;
      *) "$bench" "$tool" "$dir" >>"$work/$tool.inner" ;;
    esac
    end=$(now)
    echo $((end - start)) >>"$work/$tool.process"
    "$bench" check "$dir" || { echo "case: $tool left lower-case names" >&2; exit 1; }
    rm -rf "$dir"
  done
  round=$((round + 1))
done

column() { cut -d' ' -f"$1" <"$2" | median; }
wall_tallyfix=$(column 1 "$work/tallyfix.inner")
wall_floor=$(column 1 "$work/floor.inner")
cpu_tallyfix=$(column 2 "$work/tallyfix.inner")
cpu_floor=$(column 2 "$work/floor.inner")
process_tallyfix=$(median <"$work/tallyfix.process")
process_floor=$(median <"$work/floor.process")

echo "upper-casing $count files, median of $rounds rounds, fresh directory per run"
echo "(renames: the renaming alone, wall and processor time; process: the whole run)"
head='%-32s %11s %11s %11s\n'
row='%-32s %11.4f %11.4f %11s\n'
printf "$head" "" "renames s" "cpu s" "process s"
printf "$row" "tallyfix ChangeCaseOfSelection" "$wall_tallyfix" "$cpu_tallyfix" \
  "$(seconds "$process_tallyfix")"
printf "$row" "floor: renameat2 loop" "$wall_floor" "$cpu_floor" "$(seconds "$process_floor")"
if [ -n "$perl_rename" ]; then
  process_perl=$(median <"$work/perl.process")
  printf "$head" "perl rename 'y/a-z/A-Z/'" "" "" "$(seconds "$process_perl")"
fi
awk -v a="$wall_tallyfix" -v b="$wall_floor" -v c="$cpu_tallyfix" -v d="$cpu_floor" 'BEGIN {
  printf "tallyfix / floor, renames:        %.3fx (goal <= 1.1x)\n", a / b
  printf "tallyfix / floor, processor time: %.3fx\n", c / d }'
if [ -n "$perl_rename" ]; then
  awk -v a="$process_perl" -v b="$process_tallyfix" -v c="$process_floor" -v d="$wall_tallyfix" '
    BEGIN {
      printf "perl rename / tallyfix, process:  %.2fx (goal >= 2x)\n", a / b
      printf "perl rename / floor, process:     %.2fx\n", a / c
      printf "perl rename process / tallyfix renames: %.2fx\n", a / (d * 1e9) }'
else
  echo "perl rename not installed (scripts/install-deps --bench): not compared"
fi
