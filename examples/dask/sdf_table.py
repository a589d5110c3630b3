#!/usr/bin/python3
"""The table of `vormi sdf` for many SD shards, computed on a dask.distributed cluster.

Each task streams one shard (plain or gzip) through `vormi sdf` on a worker; the
client prints the rows in the order of the shards, with record numbers that
continue across shards, so the output is the table `vormi sdf` prints for the
shards concatenated in order. Messages about refused records go to stderr as
the workers' vormi wrote them (numbered within their shard); the exit code is
1 when some record was refused, as with `vormi sdf`.

Usage (Debian's interpreter, which has python3-dask and python3-distributed):
    /usr/bin/python3 examples/dask/sdf_table.py SHARD... [--scheduler ADDRESS | --workers N]
                     [--vormi PATH] [--props NAME,...] [--fold-hydrogens] [--timeout SECONDS]

Without --scheduler a local cluster of N worker processes (default 2, one
thread each) is started on the loopback interface. With --scheduler, the
shards must be paths every worker can read (shared storage) and vormi must be
installed at the same path on every worker.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

from dask.distributed import Client, LocalCluster


def table_of_shard(vormi, shard, props, fold_hydrogens):
    """Runs vormi sdf over one shard; returns its header, rows, messages and counts."""
    with tempfile.TemporaryDirectory() as work:
        summary = os.path.join(work, "summary.json")
        command = [vormi, "sdf", shard, "--jobs", "1", "--no-progress", "--summary", summary]
        if props:
            command += ["--props", props]
        if fold_hydrogens:
            command.append("--fold-hydrogens")
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if done.returncode not in (0, 1) or not os.path.exists(summary):
            raise RuntimeError("vormi sdf %s failed (exit %d): %s"
                               % (shard, done.returncode, done.stderr.decode("utf-8", "replace")))
        with open(summary, encoding="utf-8") as f:
            counts = json.load(f)
    header, _, rows = done.stdout.partition(b"\n")
    return {"header": header, "rows": rows, "messages": done.stderr,
            "records": counts["records"], "refused": counts["refused"]}


def renumbered(rows, offset):
    """The rows with `offset` added to the record number of the first column."""
    if offset == 0:
        return rows
    out = []
    for row in rows.splitlines(keepends=True):
        number, tab, rest = row.partition(b"\t")
        out.append(str(int(number) + offset).encode() + tab + rest)
    return b"".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("shards", nargs="+", metavar="SHARD")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--scheduler", metavar="ADDRESS", help="a running scheduler (tcp://host:8786)")
    where.add_argument("--workers", type=int, default=2, metavar="N",
                       help="worker processes of a local cluster (default 2)")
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

    if args.scheduler:
        client, cluster = Client(args.scheduler, timeout=60), None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               host="127.0.0.1", dashboard_address=None)
        client = Client(cluster)
    try:
        futures = [client.submit(table_of_shard, vormi, shard, args.props, args.fold_hydrogens,
                             pure=False)
                   for shard in shards]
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
            out.write(renumbered(part["rows"], offset))
            out.flush()
            sys.stderr.buffer.write(part["messages"])
            offset += part["records"]
            refused += part["refused"]
        if refused:
            print("sdf_table.py: %d of %d records could not be read" % (refused, offset),
                  file=sys.stderr)
        return 1 if refused else 0
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


if __name__ == "__main__":
    sys.exit(main())
