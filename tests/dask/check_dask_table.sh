#!/usr/bin/env bash
# examples/dask/sdf_table.py on a local cluster of two workers (loopback only)
# gives the table, and the exit code, of one `vormi sdf` over its shards
# concatenated in order: record numbers continue across shards, a gzip shard
# reads like a plain one, and a refused record makes the exit code 1; the shard
# tables are files in the output folder, each the table of its shard.
# Usage: check_dask_table.sh VORMI SOURCE_DIR
set -euo pipefail
vormi=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

data=$src/examples/data
cp "$data/samples.sdf" "$work/a.sdf"
nci=/usr/share/RDKit/Data/NCI/first_200.props.sdf
if [ -f "$nci" ]; then gzip -c "$nci" >"$work/b.sdf.gz"; else gzip -c "$data/samples.sdf" >"$work/b.sdf.gz"; fi
# A shard whose second record is cut inside its bond block.
{ cat "$data/ethanol.mol"; echo '$$$$'; head -n 6 "$data/ethanol.mol"; echo '$$$$'; cat "$data/ethanol.mol"; echo '$$$$'; } >"$work/c.sdf"
{ cat "$work/a.sdf"; gzip -dc "$work/b.sdf.gz"; cat "$work/c.sdf"; } >"$work/all.sdf"

single_rc=0
"$vormi" sdf "$work/all.sdf" --jobs 1 >"$work/single.tsv" 2>/dev/null || single_rc=$?
# Without --out-dir (a temporary folder), then with one whose shard tables are kept.
for out_dir in "" "$work/tables"; do
  dask_rc=0
  timeout 300 /usr/bin/python3 "$src/examples/dask/sdf_table.py" "$work/a.sdf" "$work/b.sdf.gz" \
    "$work/c.sdf" --workers 2 --vormi "$vormi" ${out_dir:+--out-dir "$out_dir"} \
    >"$work/dask.tsv" 2>"$work/dask.err" || dask_rc=$?
  if [ "$dask_rc" -ne "$single_rc" ]; then
    echo "exit code $dask_rc, the single process gave $single_rc (out dir '$out_dir')" >&2
    tail -n 20 "$work/dask.err" >&2
    exit 1
  fi
  if ! cmp -s "$work/single.tsv" "$work/dask.tsv"; then
    echo "the Dask table differs from the single process's (out dir '$out_dir'):" >&2
    diff "$work/single.tsv" "$work/dask.tsv" | head -n 20 >&2
    exit 1
  fi
done

# The kept folder holds each shard's own table (records numbered within the
# shard) and vormi's messages about it.
for shard in 1-a.sdf 2-b.sdf.gz 3-c.sdf; do
  source=$work/${shard#*-}
  rc=0
  "$vormi" sdf "$source" --jobs 1 >"$work/shard.tsv" 2>/dev/null || rc=$?
  if ! cmp -s "$work/shard.tsv" "$work/tables/$shard.tsv"; then
    echo "$work/tables/$shard.tsv is not the table of $source" >&2
    exit 1
  fi
done
if ! grep -q "record 2 (line" "$work/tables/3-c.sdf.err"; then
  echo "3-c.sdf.err does not name the refused record:" >&2
  cat "$work/tables/3-c.sdf.err" >&2
  exit 1
fi
rows=$(($(wc -l <"$work/single.tsv") - 1))
echo "same table: $rows rows, exit code $single_rc; shard tables kept in the output folder"
