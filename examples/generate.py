#!/usr/bin/env python3
"""Writes the KIVRA example data sets (simulated microsatellite genotypes).

    python3 examples/generate.py [--seed N] [--out DIR] [--truth]

Sets written into DIR (default: the folder of this script):
  nonsexed/{loci,parents,offspring}.txt          60 parents in two groups, 240 offspring
  sexed/{loci,males,females,offspring}.txt       35 males, 35 females, 200 offspring
  simulation/{loci,sample}.txt                   a sample of 80 individuals for the simulations
  import/hatchery.csv                            a table for kivra-cli import: 13 males, 13 females
                                                 and 59 offspring with raw sizes, two columns per
                                                 locus, a role and a sex column
  panel/{loci,parents}.txt                       60 broodstock at 12 loci of 3 to 12 alleles, to choose
                                                 a panel of loci with a minimal-subsets simulation
With --truth each set also gets truth.txt: offspring, true mother (or first parent), true
father (or second parent); U... stands for an unsampled parent.

The functions here are reused by bench/generate.py.
"""
import argparse
import math
import os
import random


class Locus:
    def __init__(self, name, sizes, weights):
        self.name, self.sizes = name, sizes
        self.unit = sizes[1] - sizes[0]
        total = sum(weights)
        self.freqs = [w / total for w in weights]

    def draw(self, rng):
        return rng.choices(self.sizes, self.freqs)[0]

    def shift(self, rng, allele):
        """One repeat unit up or down, staying inside the locus's size range."""
        if allele == self.sizes[0]:
            return allele + self.unit
        if allele == self.sizes[-1]:
            return allele - self.unit
        return allele + rng.choice((-self.unit, self.unit))


def make_loci(rng, count, alleles_range, tetra_share=0.4):
    """count loci, about tetra_share of them with a 4-base repeat, the others 2-base."""
    tetra = set(rng.sample(range(count), round(count * tetra_share)))
    numbers = rng.sample(range(10, 300), count)
    loci = []
    for i in range(count):
        unit = 4 if i in tetra else 2
        n = rng.randint(*alleles_range)
        base = unit * rng.randint(100 // unit + 1, 400 // unit)
        sizes = [base + unit * k for k in range(n)]
        # Unequal frequencies; the two commonest alleles sit side by side, so every
        # sample shows the repeat unit as its smallest size difference.
        weights = sorted((rng.gammavariate(0.9, 1.0) + 0.02 for _ in range(n)), reverse=True)
        top = rng.randrange(n - 1)
        rest = [k for k in range(n) if k not in (top, top + 1)]
        rng.shuffle(rest)
        placed = [0.0] * n
        for k, w in zip([top, top + 1] + rest, weights):
            placed[k] = w
        loci.append(Locus(f"{'Tm' if unit == 4 else 'Dm'}{numbers[i]}", sizes, placed))
    return loci


def random_genotype(rng, loci):
    return [tuple(sorted((l.draw(rng), l.draw(rng)))) for l in loci]


def child_of(rng, mother, father):
    return [tuple(sorted((rng.choice(m), rng.choice(f)))) for m, f in zip(mother, father)]


def add_noise(rng, loci, offspring, missing_rate, error_rate):
    """Blanks whole loci and shifts single alleles by one repeat unit, in place.
    offspring: list of genotypes (lists of allele pairs); a missing locus becomes None."""
    cells = [(i, k) for i in range(len(offspring)) for k in range(len(loci))]
    missing = set(rng.sample(cells, round(missing_rate * len(cells))))
    defined = [c for c in cells if c not in missing]
    errors = rng.sample([(c, h) for c in defined for h in (0, 1)], round(error_rate * 2 * len(cells)))
    for (i, k), h in errors:
        pair = list(offspring[i][k])
        pair[h] = loci[k].shift(rng, pair[h])
        offspring[i][k] = tuple(sorted(pair))
    for i, k in missing:
        offspring[i][k] = None


def mixed_offspring(rng, loci, n, groups, one_unsampled, both_unsampled, unsampled_pool):
    """n offspring with their parents' identifiers. groups: list of (mothers, fathers), each
    a list of (id, genotype); a pair is drawn within one group (mothers is fathers when the
    parents are not sexed). Unsampled parents come from a pool drawn from the same
    frequencies, so some of them have several offspring."""
    pool = [(f"U{j + 1:03d}", random_genotype(rng, loci)) for j in range(unsampled_pool)]
    n1, n0 = round(n * one_unsampled), round(n * both_unsampled)
    kinds = [2] * (n - n1 - n0) + [1] * n1 + [0] * n0
    rng.shuffle(kinds)
    result = []
    for kind in kinds:
        mothers, fathers = rng.choice(groups)
        if kind == 0:
            a, b = rng.sample(pool, 2)
        elif mothers is fathers:
            a, b = rng.sample(mothers, 2) if kind == 2 else (rng.choice(mothers), rng.choice(pool))
        else:
            a, b = rng.choice(mothers), rng.choice(fathers)
            if kind == 1 and rng.random() < 0.5:
                a = rng.choice(pool)
            elif kind == 1:
                b = rng.choice(pool)
        result.append((a[0], b[0], child_of(rng, a[1], b[1])))
    return result


def token(pair):
    return "000000" if pair is None else f"{pair[0]:03d}{pair[1]:03d}"


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.writelines(line + "\n" for line in lines)


def records(individuals):
    """(id, genotype) pairs or the separator '*' -> file lines."""
    return [x if x == "*" else " ".join([x[0]] + [token(p) for p in x[1]]) for x in individuals]


def check_stepping(loci, genotype_lists):
    """Every size difference at a locus must be a multiple of the smallest one (never 1)."""
    for k, locus in enumerate(loci):
        sizes = sorted({a for gl in genotype_lists for g in gl if g[k] is not None for a in g[k]})
        if len(sizes) < 2:
            continue
        smallest = min(b - a for a, b in zip(sizes, sizes[1:]))
        g = 0
        for s in sizes:
            g = math.gcd(g, s - sizes[0])
        if smallest < 2 or g != smallest:
            raise SystemExit(f"locus {locus.name}: sizes {sizes} break the repeat-unit rule")


def write_set(folder, loci, parent_files, offspring, truth):
    """parent_files: {file name: list of (id, genotype) or '*'}; offspring: (mother, father, genotype)."""
    write_lines(os.path.join(folder, "loci.txt"), [l.name for l in loci])
    for name, individuals in parent_files.items():
        write_lines(os.path.join(folder, name), records(individuals))
    ids = [f"O{i + 1:04d}" for i in range(len(offspring))]
    write_lines(os.path.join(folder, "offspring.txt"), records(list(zip(ids, (o[2] for o in offspring)))))
    if truth:
        write_lines(os.path.join(folder, "truth.txt"), [f"{i} {o[0]} {o[1]}" for i, o in zip(ids, offspring)])
    for name, individuals in parent_files.items():
        check_stepping(loci, [[x[1] for x in individuals if x != "*"]])
    check_stepping(loci, [[o[2] for o in offspring]])
    check_stepping(loci, [[x[1] for v in parent_files.values() for x in v if x != "*"], [o[2] for o in offspring]])


def hatchery_table(rng):
    """Rows of a hatchery's family table as a sizing pipeline exports it: whole base pairs read on
    a ladder that does not start at a multiple of the unit, a few offspring alleles read one base
    pair off at the tetranucleotide loci and one read two off (half a unit: it cannot be binned).
    Returns (header, rows, truth lines)."""
    loci = []
    for name, unit, n in [("Mv12", 4, 12), ("Mv27", 4, 10), ("Mv33", 2, 11), ("Mv41", 3, 9), ("Mv58", 4, 13),
                          ("Mv60", 2, 10), ("Mv73", 3, 11)]:
        base = unit * rng.randint(120 // unit, 300 // unit) + rng.randrange(unit)
        weights = sorted((rng.gammavariate(1.2, 1.0) + 0.05 for _ in range(n)), reverse=True)
        loci.append(Locus(name, [base + unit * k for k in range(n)], weights))
    males, females = individuals(rng, loci, "M", 13), individuals(rng, loci, "F", 13)
    offspring = []
    for i in range(59):
        mother, father = rng.choice(females), rng.choice(males)
        offspring.append((f"O{i + 1:02d}", mother[0], father[0], child_of(rng, mother[1], father[1])))
    tetra = [k for k, l in enumerate(loci) if l.unit == 4]
    cells = [(i, k, h) for i in range(len(offspring)) for k in tetra for h in (0, 1)]
    off = rng.sample(cells, 9)
    calls = [[list(pair) for pair in o[3]] for o in offspring]
    for i, k, h in off:
        calls[i][k][h] += rng.choice((-1, 1))
    # The call two off goes to the locus with the most calls one off: with fewer, a unit of 2 would
    # explain that locus as well as its unit of 4.
    k = max(tetra, key=lambda k: sum(c[1] == k for c in off))
    i, h = rng.choice([(i, h) for i, kk, h in cells if kk == k and (i, kk, h) not in off])
    calls[i][k][h] += 2 * rng.choice((-1, 1))
    header = ["ID", "Role", "Sex"] + [f"{l.name}_{h}" for l in loci for h in (1, 2)]
    rows = [[x[0], "Parent", sex] + [str(a) for pair in x[1] for a in pair]
            for sex, group in (("M", males), ("F", females)) for x in group]
    rows += [[o[0], "Offspring", ""] + [str(a) for pair in c for a in pair] for o, c in zip(offspring, calls)]
    truth = [f"{o[0]} {o[1]} {o[2]}" for o in offspring]
    return header, rows, truth


def individuals(rng, loci, prefix, n):
    return [(f"{prefix}{i + 1:03d}", random_genotype(rng, loci)) for i in range(n)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default=here)
    ap.add_argument("--truth", action="store_true", help="also write truth.txt with the true parents")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    loci = make_loci(rng, 10, (6, 14))

    parents = individuals(rng, loci, "P", 60)
    groups = [(g, g) for g in (parents[:30], parents[30:])]
    offspring = mixed_offspring(rng, loci, 240, groups, 0.15, 0.10, 16)
    add_noise(rng, loci, [o[2] for o in offspring], 0.02, 0.01)
    write_set(os.path.join(args.out, "nonsexed"), loci,
              {"parents.txt": parents[:30] + ["*"] + parents[30:]}, offspring, args.truth)

    males, females = individuals(rng, loci, "M", 35), individuals(rng, loci, "F", 35)
    offspring = mixed_offspring(rng, loci, 200, [(females, males)], 0.15, 0.10, 14)
    add_noise(rng, loci, [o[2] for o in offspring], 0.02, 0.01)
    write_set(os.path.join(args.out, "sexed"), loci,
              {"males.txt": males, "females.txt": females}, offspring, args.truth)

    # Drawn from its own random stream, so that the sets above do not depend on it.
    sample = individuals(random.Random(f"{args.seed}/simulation"), loci, "S", 80)
    folder = os.path.join(args.out, "simulation")
    write_lines(os.path.join(folder, "loci.txt"), [l.name for l in loci])
    write_lines(os.path.join(folder, "sample.txt"), records(sample))
    check_stepping(loci, [[x[1] for x in sample]])

    header, rows, truth = hatchery_table(random.Random(f"{args.seed}/import"))
    folder = os.path.join(args.out, "import")
    write_lines(os.path.join(folder, "hatchery.csv"), [",".join(r) for r in [header] + rows])
    if args.truth:
        write_lines(os.path.join(folder, "truth.txt"), truth)
    # Broodstock at loci from poor to rich, for the question of how many loci a study needs.
    rng = random.Random(f"{args.seed}/panel")
    panel_loci = make_loci(rng, 12, (3, 12))
    broodstock = individuals(rng, panel_loci, "B", 60)
    folder = os.path.join(args.out, "panel")
    write_lines(os.path.join(folder, "loci.txt"), [l.name for l in panel_loci])
    write_lines(os.path.join(folder, "parents.txt"), records(broodstock))
    check_stepping(panel_loci, [[x[1] for x in broodstock]])


if __name__ == "__main__":
    main()
