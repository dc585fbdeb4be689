#!/usr/bin/env python3
"""Writes the large benchmark data sets for KIVRA.

    python3 bench/generate.py --out DIR [--sets ns250,ns500,ns1000,ns2000,sx1000,S1,S2,S2p,S3,L20,M12]
                              [--seed N]

nsP:    DIR/nsP/{loci,parents,offspring}.txt, P parents in one group
sx1000: DIR/sx1000/{loci,males,females,offspring}.txt, 1000 males x 1000 females
Every set: 2000 offspring, 12 loci (di and tetra repeats, 10-20 alleles, 3-digit sizes),
a fifth of the offspring with one unsampled parent, 1% missing loci, 0.5% one-step errors.
S1, S2: DIR/S?/{loci,parents,sample}.txt for the simulation: 10 loci, 200 collected parents and a
sample of 100 individuals of the same population (allele frequencies of the uncollected parents).
S2p: as S2 with 8 loci. L20: as S1 with 20 loci. M12: as S1 with 12 loci and 60 collected parents.
S3: DIR/S3/{loci,males,females,sample}.txt for the sexed simulation: 10 loci, 150 collected males,
150 collected females and the sample of 100 individuals.
"""
import argparse
import importlib.util
import os
import random

_spec = importlib.util.spec_from_file_location(
    "kivra_examples", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "generate.py"))
gen = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gen)

SETS = {"ns250": 250, "ns500": 500, "ns1000": 1000, "ns2000": 2000, "sx1000": 1000, "S1": 200, "S2": 200,
        "S2p": 200, "S3": 150, "L20": 200, "M12": 60}
SIMULATION_LOCI, SIMULATION_SAMPLE = 10, 100
OTHER_LOCI = {"S2p": 8, "L20": 20, "M12": 12}  # simulation sets with their own loci
OFFSPRING, LOCI, MISSING, ERRORS = 2000, 12, 0.01, 0.005


def write_simulation(out, name, seed):
    if name in OTHER_LOCI:
        loci = gen.make_loci(random.Random(f"{seed}/simulation-loci-{name}"), OTHER_LOCI[name], (8, 16))
    else:
        loci = gen.make_loci(random.Random(f"{seed}/simulation-loci"), SIMULATION_LOCI, (8, 16))
    rng = random.Random(f"{seed}/{name}")
    folder = os.path.join(out, name)
    gen.write_lines(os.path.join(folder, "loci.txt"), [l.name for l in loci])
    if name == "S3":
        groups = {"males.txt": gen.individuals(rng, loci, "M", SETS[name]),
                  "females.txt": gen.individuals(rng, loci, "F", SETS[name])}
    else:
        groups = {"parents.txt": gen.individuals(rng, loci, "P", SETS[name])}
    sample = gen.individuals(rng, loci, "S", SIMULATION_SAMPLE)
    for file, individuals in groups.items():
        gen.write_lines(os.path.join(folder, file), gen.records(individuals))
    gen.write_lines(os.path.join(folder, "sample.txt"), gen.records(sample))
    gen.check_stepping(loci, [[x[1] for x in g] for g in groups.values()] + [[x[1] for x in sample]])


def write(out, name, seed):
    if name.startswith("S") or name in OTHER_LOCI:
        write_simulation(out, name, seed)
        return
    loci = gen.make_loci(random.Random(f"{seed}/loci"), LOCI, (10, 20))  # the same in every set
    rng = random.Random(f"{seed}/{name}")
    n = SETS[name]
    if name.startswith("sx"):
        males, females = gen.individuals(rng, loci, "M", n), gen.individuals(rng, loci, "F", n)
        groups, files = [(females, males)], {"males.txt": males, "females.txt": females}
    else:
        parents = gen.individuals(rng, loci, "P", n)
        groups, files = [(parents, parents)], {"parents.txt": parents}
    offspring = gen.mixed_offspring(rng, loci, OFFSPRING, groups, 0.2, 0.0, 100)
    gen.add_noise(rng, loci, [o[2] for o in offspring], MISSING, ERRORS)
    gen.write_set(os.path.join(out, name), loci, files, offspring, truth=False)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--sets", default=",".join(SETS), help="comma-separated, from: " + ", ".join(SETS))
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    chosen = [s for s in args.sets.split(",") if s]
    unknown = [s for s in chosen if s not in SETS]
    if unknown:
        ap.error("unknown set(s): " + ", ".join(unknown))
    for name in chosen:
        write(args.out, name, args.seed)


if __name__ == "__main__":
    main()
