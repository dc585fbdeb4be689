#!/usr/bin/env python3
"""Builds the seed corpora of the fuzz targets from the test fixtures and the examples.

Each seed is laid out as its target cuts its input: settings bytes, then files separated by the
byte 0x1e. Usage: fuzz/make_seeds.py OUTPUT_FOLDER
"""
import pathlib
import sys

SEP = b"\x1e"
ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = sorted(p for p in (ROOT / "tests" / "data" / "cli").iterdir() if p.is_dir()) + sorted(
    p for p in (ROOT / "examples").iterdir() if p.is_dir())
PSEUDO = b"0 1 152160 150158 148150\r\n1 0 150152 000000 150150\r\n"
TABLES = [
    b"ID,Type,L1a,L1b,L2_1,L2_2,L3\r\nP1,Parent,148.2,151.9,200.3,203.8,\"110.1/118.2\"\r\n"
    b"P2,Parent,154.1,156.3,207.6,212.2,117.8/122.1\r\nO1,Offspring,147.9,154.2,204.2,212.1,110.3/122.2\r\n"
    b"O3,Offspring,152.1,151.8,NA,NA,118.1/113.8\r\n",
    b"ID\tSex\tA\tA\tB\tB\nM1\tM\t100\t104\t200\t202\nF1\tF\t102\t104\t200\t204\nX1\t?\t100\t102\t0\t0\n",
    b"Sample\tType\tSex\tMarker\tAllele 1\tAllele 2\nM1\tP\tM\tL1\t100\t104\nF1\tP\tF\tL1\t102\t104\n"
    b"O1\tO\t\tL1\t100\t102\nM1\tP\tM\tL2\t200\t204\n",
    b"P1,152,156,100/104\nP2,152,160,100/100\n",
    b"ID;L\xe9a;L\xe9b\nP\xe8re;152;156\n",
]


def read(folder, name):
    path = folder / name
    return path.read_bytes() if path.is_file() else b""


def write(folder, name, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def simulation_seeds(out):
    """Whole simulations from the simulation fixtures: one seed per mode, procedure and strategy.

    Settings bytes: mode (bit 0 sexed, 1 parental, 2-3 strategy, 4 no matrices, 5 service file
    flipped, 6 --use/--sequence, 7 no --strategy), pseudo-offspring, iterations, tolerance, start
    size, error model, criterion, --no-partial bits (4 to 7: the locus statistics), loci bits, seed,
    then four estimates (collected
    males, collected females, uncollected males, uncollected females; non-sexed: the first and the
    third)."""
    nonsexed = ROOT / "tests" / "data" / "cli" / "simulation"
    sexed = ROOT / "tests" / "data" / "cli" / "sexed_simulation"
    stepping = ROOT / "tests" / "data" / "cli" / "simulation_stepping"
    cases = []
    for strategy in range(4):
        # non-sexed parental with uncollected parents, pre-parental without
        cases.append((f"nonsexed-parental-{strategy}", 2 | strategy << 2, nonsexed,
                      ["parents.txt", "", "uncollected.txt", ""], [0x10, 0x10, 4, 0x10]))
        cases.append((f"nonsexed-preparental-{strategy}", strategy << 2 | 0x40, nonsexed,
                      ["sample.txt", "", "", ""], [5, 0x10, 0x30, 0x10]))
        cases.append((f"sexed-parental-{strategy}", 3 | strategy << 2, sexed,
                      ["males.txt", "females.txt", "sample.txt", ""], [0x10, 0x10, 2, 0x30]))
        cases.append((f"sexed-preparental-{strategy}", 1 | strategy << 2 | 0x10, sexed,
                      ["sample.txt", "sample.txt", "", "sample.txt"], [4, 3, 0x30, 1]))
    cases.append(("nonsexed-stepping", 2, stepping, ["parents.txt", "", "", ""], [0x10, 0x10, 0x30, 0x10]))
    cases.append(("sexed-stepping", 3, sexed, ["males_stepping.txt", "females.txt", "", ""],
                  [0x10, 0x10, 0x30, 0x30]))
    for k, (name, mode, folder, files, estimates) in enumerate(cases):
        # --no-partial bits 4 to 7 together: the run also writes "Locus statistics.tsv"
        statistics = 0xf0 if k % 5 == 0 else 0
        settings = bytes([mode, 3 + k, k, k % 4, k % 3, 1 + k % 3, 1, statistics, 0x35, k] + estimates)
        write(out, name, settings + read(folder, "loci.txt") + b"".join(SEP + read(folder, f) for f in files))


def main(out):
    out = pathlib.Path(out)
    for folder in FOLDERS:
        loci = read(folder, "loci.txt")
        tag = folder.parent.name + "-" + folder.name
        for k, name in enumerate(sorted(p.name for p in folder.iterdir() if p.is_file() and p.name != "loci.txt")):
            # choice bits 3-5: the digit count of the sample and pseudo-offspring readers (3 here)
            write(out / "readers", f"{tag}-{name}",
                  bytes([(k * 37 % 256) & ~0x38 | 0x18]) + read(folder, name) + SEP + loci + SEP + PSEUDO)
        males = read(folder, "males.txt")
        parents = males or read(folder, "parents.txt")
        offspring = read(folder, "offspring.txt")
        if not parents or not offspring:
            continue
        sexed = 1 if males else 0
        # mode bits: sexed, loci choice (all, ticked, cumulative), keep choices, two threads
        for k, (mode, tolerance, loci_bits) in enumerate(
                [(sexed | 0x38, 0, 0), (sexed | 2 | 0x10, 1, 0x05), (sexed | 4 | 0x78, 3, 1), (sexed | 6 | 0x08, 5, 0)]):
            write(out / "allocation", f"{tag}-{k}",
                  bytes([mode, tolerance, loci_bits]) + loci + SEP + parents + SEP + read(folder, "females.txt") +
                  SEP + offspring)
    simulation_seeds(out / "simulation")
    for k, table in enumerate(TABLES):
        for choices in (0, 1 | 16, 32 | 2, 64):
            write(out / "import", f"table{k}-{choices}", bytes([choices]) + table)


if __name__ == "__main__":
    main(sys.argv[1])
