#!/usr/bin/env bash
# The portable extended arithmetic against the native one, where a build has both: first the
# portable build of the sampling benchmark on its own (its samplers against its bare sines), then
# both builds in turns, three rounds of seven repetitions each; a figure is the median over the
# rounds of portable / native, each side by its median.
#   bench/compare_arithmetics.sh BENCH_DIR
set -euo pipefail

dir=${1:-build/bench}
if [ -x "$dir/sampling_bench_portable" ]; then
  native=$dir/sampling_bench
  portable=$dir/sampling_bench_portable
elif [ -x "$dir/sampling_bench_native" ]; then
  native=$dir/sampling_bench_native
  portable=$dir/sampling_bench
else
  echo "compare_arithmetics: $dir has one extended arithmetic only, nothing to compare"
  exit 0
fi
readonly Rounds=3
readonly Target=4.00

echo "== $portable"
"$portable"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for round in $(seq "$Rounds"); do
  for side in native portable; do
    program=${!side}
    "$program" --benchmark_filter='^BM_(sin3|interf)$' --benchmark_out="$scratch/$side.$round.csv" \
      --benchmark_out_format=csv >/dev/null
  done
done

# cpu_time of NAME_median in a CSV file of Google Benchmark's.
median() { awk -F, -v name="\"$2_median\"" '$1 == name { print $4 }' "$1"; }

echo "== the portable arithmetic against the native one, $Rounds rounds"
for sampler in sin3 interf; do
  for round in $(seq "$Rounds"); do
    echo "$(median "$scratch/portable.$round.csv" "BM_$sampler") $(median "$scratch/native.$round.csv" "BM_$sampler")"
  done | awk '{ print $1 / $2 }' | sort -g | awk -v sampler="$sampler" -v target="$Target" '
    { ratio[NR] = $1 }
    END {
      printf "portable %s against native %s: %.2f (target <= %.2f)\n", sampler, sampler, ratio[int((NR + 1) / 2)], target
    }'
done
