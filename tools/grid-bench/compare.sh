#!/bin/sh
# Times two grid-bench builds against each other on every map of a benchmark
# folder: each run pinned to one core, the two builds alternating, and for each
# map the median over the rounds of the per-round ratio new / old of the mean
# time per query, with the geometric mean over the maps.
#
#   compare.sh OLD_GRID_BENCH NEW_GRID_BENCH MAP_FOLDER [ROUNDS] [CORE] [-- EXTRA ARGS FOR NEW]
#
# OLD may be an older build whose summary line reads "... X us mean per query";
# both builds get --quiet and the same --sample for maps of more than 100,000 cells.
set -eu
[ $# -ge 3 ] || { echo "usage: compare.sh OLD NEW MAP_FOLDER [ROUNDS] [CORE] [-- NEW ARGS]" >&2; exit 2; }
old=$1 new=$2 dir=$3
shift 3
rounds=5 core=0
[ $# -gt 0 ] && [ "$1" != "--" ] && { rounds=$1; shift; }
[ $# -gt 0 ] && [ "$1" != "--" ] && { core=$1; shift; }
[ $# -gt 0 ] && [ "$1" = "--" ] && shift
mean_us() { sed -n 's/.* \([0-9.]*\) us mean per query.*/\1/p' | head -1; }
printf 'map\told_us\tnew_us\tratio\n'
logsum=0 maps=0
for map in "$dir"/*.map; do
    [ -f "$map.scen" ] || continue
    cells=$(awk 'NR==2{h=$2} NR==3{w=$2} END{print h*w}' "$map")
    sample=""
    [ "$cells" -gt 100000 ] && sample="--sample 500"
    ratios="" olds="" news=""
    i=0
    while [ $i -lt "$rounds" ]; do
        o=$(taskset -c "$core" "$old" "$map" "$map.scen" $sample --quiet | mean_us)
        n=$(taskset -c "$core" "$new" "$map" "$map.scen" $sample --quiet "$@" | mean_us)
        olds="$olds $o" news="$news $n" ratios="$ratios $(echo "$n $o" | awk '{printf "%.4f", $1 / $2}')"
        i=$((i + 1))
    done
    med() { echo "$@" | tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
    r=$(med $ratios)
    printf '%s\t%s\t%s\t%s\n' "$(basename "$map" .map)" "$(med $olds)" "$(med $news)" "$r"
    logsum=$(echo "$logsum $r" | awk '{printf "%.6f", $1 + log($2)}')
    maps=$((maps + 1))
done
echo "$logsum $maps" | awk '{printf "geometric mean ratio over %d maps: %.3f\n", $2, exp($1 / $2)}'
