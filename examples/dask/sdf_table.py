#!/usr/bin/python3
"""The table of `vormi sdf` for many SD shards, computed on a dask.distributed cluster.

Each task streams one shard (plain or gzip) through `vormi sdf` on a worker and
writes the shard's table, and vormi's messages, to files of its own in the
output folder; it returns only a small summary (the header, the counts and the
paths). The client then prints the tables in the order of the shards, with
record numbers that continue across shards, so the output is the table `vormi
sdf` prints for the shards concatenated in order; it reads one shard's table at
a time, line by line, whatever its size. Messages about refused records go to
stderr as the workers' vormi wrote them (numbered within their shard); the exit
code is 1 when some record was refused, as with `vormi sdf`.

Usage (Debian's interpreter, which has python3-dask and python3-distributed):
    /usr/bin/python3 examples/dask/sdf_table.py SHARD... [--scheduler ADDRESS | --workers N]
                     [--out-dir DIR] [--vormi PATH] [--props NAME,...] [--fold-hydrogens]
                     [--timeout SECONDS]

Without --scheduler a local cluster of N worker processes (default 2, one
thread each) is started on the loopback interface, and without --out-dir the
shard tables go to a temporary folder that is removed at the end. With
--scheduler, the shards and the output folder must be paths every worker and
the client can reach (shared storage), and vormi must be installed at the same
path on every worker. The output folder keeps, per shard N (from 1, in the
order given), N-NAME.tsv (its table, records numbered within the shard) and
N-NAME.err (vormi's messages).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

from dask.distributed import Client, LocalCluster


def table_of_shard(vormi, shard, props, fold_hydrogens, table, messages):
    """Runs vormi sdf over one shard into the files `table` and `messages`;
    returns the table's header, the counts and the two paths."""
    summary = table + ".summary.json"
    command = [vormi, "sdf", shard, "--jobs", "1", "--no-progress", "--summary", summary]
    if props:
        command += ["--props", props]
    if fold_hydrogens:
        command.append("--fold-hydrogens")
    with open(table, "wb") as out, open(messages, "wb") as err:
        done = subprocess.run(command, stdout=out, stderr=err, check=False)
    if done.returncode not in (0, 1) or not os.path.exists(summary):
        with open(messages, "rb") as err:
            reason = err.read(4000).decode("utf-8", "replace")
        raise RuntimeError("vormi sdf %s failed (exit %d): %s" % (shard, done.returncode, reason))
    with open(summary, encoding="utf-8") as f:
        counts = json.load(f)
    os.remove(summary)
    with open(table, "rb") as f:
        header = f.readline().rstrip(b"\n")
    return {"header": header, "table": table, "messages": messages,
            "records": counts["records"], "refused": counts["refused"]}


def copy_rows(table, offset, out):
    """Writes the rows of a shard's table (not its header) to `out`, with
    `offset` added to the record number of the first column."""
    with open(table, "rb") as rows:
        rows.readline()
        for row in rows:
            if offset:
                number, tab, rest = row.partition(b"\t")
                row = str(int(number) + offset).encode() + tab + rest
            out.write(row)


def copy_file(path, out):
    with open(path, "rb") as f:
        shutil.copyfileobj(f, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("shards", nargs="+", metavar="SHARD")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--scheduler", metavar="ADDRESS", help="a running scheduler (tcp://host:8786)")
    where.add_argument("--workers", type=int, default=2, metavar="N",
                       help="worker processes of a local cluster (default 2)")
    parser.add_argument("--out-dir", metavar="DIR",
                        help="folder for the shard tables, on storage every worker and the client "
                             "reach (default: a temporary folder; needed with --scheduler)")
    parser.add_argument("--vormi", default=shutil.which("vormi") or "vormi", metavar="PATH",
                        help="the vormi program on the workers (default: vormi on PATH)")
    parser.add_argument("--props", metavar="NAME,...", help="passed on to vormi sdf")
    parser.add_argument("--fold-hydrogens", action="store_true", help="passed on to vormi sdf")
    parser.add_argument("--timeout", type=float, default=3600, metavar="SECONDS",
                        help="give up when a shard takes longer (default 3600)")
    args = parser.parse_args()

    vormi = os.path.abspath(args.vormi) if os.path.exists(args.vormi) else args.vormi
    shards = [os.path.abspath(s) for s in args.shards]
    for shard in shards:
        if not os.path.isfile(shard):
            sys.exit("sdf_table.py: cannot read '%s'" % shard)
    if args.scheduler and not args.out_dir:
        parser.error("--scheduler needs --out-dir: a folder on storage the workers share")
    if args.out_dir:
        out_dir = os.path.abspath(args.out_dir)
        try:
            os.makedirs(out_dir, exist_ok=True)
        except OSError as e:
            sys.exit("sdf_table.py: cannot make the folder '%s': %s" % (out_dir, e.strerror))
        scratch = None
    else:
        scratch = tempfile.mkdtemp(prefix="sdf_table-")
        out_dir = scratch

    client = cluster = None
    try:
        if args.scheduler:
            client = Client(args.scheduler, timeout=60)
        else:
            cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                   host="127.0.0.1", dashboard_address=None)
            client = Client(cluster)
        futures = []
        for number, shard in enumerate(shards, start=1):
            stem = os.path.join(out_dir, "%d-%s" % (number, os.path.basename(shard)))
            futures.append(client.submit(table_of_shard, vormi, shard, args.props,
                                         args.fold_hydrogens, stem + ".tsv", stem + ".err",
                                         pure=False))
        out = sys.stdout.buffer
        offset, refused, header = 0, 0, None
        # In shard order: each shard's rows go out as soon as it and those before it are done.
        for shard, future in zip(shards, futures):
            part = future.result(timeout=args.timeout)
            if header is None:
                header = part["header"]
                out.write(header + b"\n")
            elif part["header"] != header:
                sys.exit("sdf_table.py: '%s' gave another header" % shard)
            copy_rows(part["table"], offset, out)
            out.flush()
            copy_file(part["messages"], sys.stderr.buffer)
            sys.stderr.buffer.flush()
            offset += part["records"]
            refused += part["refused"]
        if refused:
            print("sdf_table.py: %d of %d records could not be read" % (refused, offset),
                  file=sys.stderr)
        return 1 if refused else 0
    finally:
        if client is not None:
            client.close()
        if cluster is not None:
            cluster.close()
        if scratch is not None:
            shutil.rmtree(scratch, ignore_errors=True)

if __name__ == "__main__":
    sys.exit(main())
