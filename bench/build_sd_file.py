"""Builds a benchmark SD file from real SD files: their records one after the other,
repeated until the file has MB megabytes (--mb) or N records (--records).

--max-atoms K keeps only records whose counts line gives 1 to K atoms (the ones a
reader of at most K atoms takes), so that both sides of a comparison work on the
same structures.

Usage: build_sd_file.py OUT (--mb MB | --records N) [--max-atoms K] [SOURCE...]
Without sources: the five SD files of Debian's rdkit-data (cdk2, egfr, NCI first_200.props,
bzr, pubchem.200). Prints the number of records and bytes written.
"""
import argparse

RDKIT_DATA = "/usr/share/RDKit"
RDKIT_SETS = [
    f"{RDKIT_DATA}/Contrib/Fastcluster/testdata/cdk2.sdf",
    f"{RDKIT_DATA}/Contrib/PBF/testData/egfr.sdf",
    f"{RDKIT_DATA}/Data/NCI/first_200.props.sdf",
    f"{RDKIT_DATA}/Projects/DbCLI/testData/bzr.sdf",
    f"{RDKIT_DATA}/Projects/DbCLI/testData/pubchem.200.sdf",
]


def records(path):
    text = open(path, encoding="latin-1").read()
    for chunk in text.split("$$$$\n"):
        if chunk.strip():
            yield chunk + "$$$$\n"


def atom_count(record):
    lines = record.split("\n")
    try:
        return int(lines[3][:3])
    except (IndexError, ValueError):
        return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("sources", nargs="*")
    parser.add_argument("--mb", type=float)
    parser.add_argument("--records", type=int)
    parser.add_argument("--max-atoms", type=int)
    args = parser.parse_intermixed_args()  # options before or after the sources
    args.sources = args.sources or RDKIT_SETS
    block = [r for s in args.sources for r in records(s)
             if args.max_atoms is None or 1 <= atom_count(r) <= args.max_atoms]
    count = size = 0
    with open(args.out, "w", encoding="latin-1") as out:
        while True:
            for record in block:
                if args.records is not None and count == args.records:
                    break
                out.write(record)
                count += 1
                size += len(record)
            if args.records is not None and count == args.records:
                break
            if args.mb is not None and size >= args.mb * 1e6:
                break
    print(count, size)


main()
