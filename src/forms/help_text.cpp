#include "forms/help_text.h"

namespace kivra::forms {
namespace {

const char* const InputFormat = R"(## Input files

Every input is a plain text file of *tokens*: words separated by blanks, tabs or line breaks. Lines carry
no meaning, so a record may be spread over several lines.

- **Names of loci file**: one name per locus (at most 50 loci, names of at most 14 bytes), in the
  order in which the genotype files list the loci.
- **Genotype files** (parents and offspring): one record per individual, an identifier of at most 15
  bytes followed by one genotype token per locus.
- **Genotype token**: the two alleles of the locus written with the same number of digits and joined,
  first allele first. With three-digit alleles `152160` is the alleles 152 and 160. An allele written
  as zeros is unknown: `000000` is a missing genotype. The number of digits is taken from the first
  genotype of the (male) parents file and holds for every file of the run.
- **Group separators**: in a parents file a record made of a single token starting with `*` starts a
  new group; parental pairs are only formed within a group.

Parents must have both alleles known at every locus. An offspring genotype is either complete or
entirely missing (`000000`).
)";

}  // namespace

std::string mainHelp() {
    return std::string(R"(# KIVRA 1.0

KIVRA allocates offspring to their most likely pair of parents from microsatellite genotypes, and
decides, within a maximal offset tolerance counted in repeat units, whether each parent of the pair is
one of the collected parents or an uncollected one.

1. Type a **name of project**. The results are written into a folder of that name, created in the
   current folder (an existing folder is reused and its result files are overwritten).
2. Choose a mode:
   - **ALLOCATION : NON-SEXED**: one file of candidate parents; pairs are formed within it.
   - **ALLOCATION : SEXED**: a file of male and a file of female candidate parents; pairs are one male
     and one female.
   - **SIMULATIONS : NON-SEXED** and **SIMULATIONS : SEXED**: estimate, before or after sampling, how
     often allocations are correct, from pseudo-offspring of known parents (see the help of their
     forms).
3. Fill in the setup form, press **OK**, then choose the loci of the run (at least one). The entries
   of a mode's forms are kept until the program ends.
4. At the end the message says where the results are and offers to open that folder, and a results
   window shows them: for an allocation a table of the offspring (sort by a column, show only the
   uncollected, the ties or those with errors) and a chart of the allocation classes; for a simulation
   the correctness against the number of loci (with the standard errors and the loci of the best
   subsets) and per class, and for the subset strategies the ranking of every subset, sorted by a
   column and shown by size. **Save picture** writes the chart or
   table shown as PNG and SVG.

**Open results...** in the menu of the main form (right click) shows the results window of an
existing project folder. **Ctrl+Q** ends the program from the main form.

Results: "Max like pairs.txt" (the most likely pairs of every offspring), "Allocation results.xls"
(a table for a spreadsheet), "Transmision matrices.xls", "Service file.xls", "Locus statistics.tsv"
(the diversity and exclusion power of each locus among the parents and the offspring) and, for a
cumulative sequence, "Sequence results.xls".

)") + InputFormat;
}

std::string allocationSetupHelp(bool sexed) {
    std::string text = sexed ? R"(# ALLOCATION : SEXED

Give the collected male parents file, the collected female parents file, the offspring file and the
names of loci file (type the path or press "..." to choose a file). Every offspring is allocated to
its most likely pair of one male and one female parent of the same group.
)"
                             : R"(# ALLOCATION : NON-SEXED

Give the collected parents file, the offspring file and the names of loci file (type the path or
press "..." to choose a file). Every offspring is allocated to its most likely pair of parents taken
from the collected parents file, within the same group.
)";
    text += R"(
**Maximal offset tolerance**: how many repeat-unit steps an offspring allele may lie from the allele
of a parent for that parent still to count as collected (default 2; a negative number is refused).

**Simulation for confidence levels** (optional): the project folder of a simulation of this study
(parental, with the same loci and tolerance), or its "Confidence.tsv". Each named parent then gets a
confidence level, 95%, 80% or none, from the critical values the simulation found; the levels go into
the pedigree table (written then even unticked), and the final message gives the assignment rates.

The ticks before the result files say which files are kept at the end of the run; the paths are those
of the project folder. **Pedigree table** (not ticked at first) also writes "Pedigree table.tsv": one
tab-separated row per offspring with its parents, the decision and the loci with an assumed error for
each, the pass that found the pair, the number of equally likely pairs, the log likelihood of the pair
and delta, its distance to the best other pair (0 for a tie), for scripts and spreadsheets.

**OK** checks the files and then shows the choice of loci. A file that breaks the format is refused
with a message that names the file, the record, the locus and the line at fault. What you typed here
is kept until the program ends, so after correcting the file you can open the mode and press OK again.

)";
    return text + InputFormat;
}

std::string choiceOfLociHelp(Mode mode) {
    std::string text = R"(# Choice of loci

Choose the loci of the run:

- **All loci**: every locus of the names of loci file (the ticks of single loci are then hidden).
- Otherwise tick the loci to use, one box per locus in the order of the names of loci file (at least
  one; the boxes beyond the loci of the file are disabled).
)";
    if (mode == Mode::AllocationNonSexed || mode == Mode::AllocationSexed)
        text +=
            R"(- **Cumulative Sequence**: the allocation is repeated with one locus, then two, and so on up to
  all loci, in an order chosen on the next form; "Sequence results.xls" shows how the results
  change as loci are added.

**OK** starts the allocation (or shows the Cumulative Sequence form). The run may take a while;
**Cancel** on the progress window stops it without leaving any result file. At the end the message
names the project folder that holds the results and offers to open it. **Back** returns to the setup
form.
)";
    else
        text += R"(
**OK** goes on to the next form; **Back** returns to the form before.
)";
    return text;
}

std::string cumulativeSequenceHelp() {
    return R"(# Cumulative Sequence

Give every locus its place in the sequence: the indices must run from 1 to the number of loci. Step 1
of the run uses the locus of index 1, step 2 adds the locus of index 2, and so on until every locus is
used. The indices start as the order of the names of loci file.

**OK** checks the indices and starts the run; **Back** returns to the choice of loci.
)";
}

std::string simulationHelp(bool sexed) {
    std::string text = sexed ? "# SIMULATIONS : SEXED\n" : "# SIMULATIONS : NON-SEXED\n";
    text += sexed ? R"(
A sexed simulation draws male and female parents, produces pseudo-offspring of known parents (one
collected or uncollected male and one collected or uncollected female each), allocates them to their
most likely pair of one collected male and one collected female, and counts how often the allocation
is correct, over many iterations.
)"
                  : R"(
A non-sexed simulation draws parents, produces pseudo-offspring of known parents (both parents
collected, one collected, or none), allocates them to their most likely pair of collected parents,
and counts how often the allocation is correct, over many iterations.
)";
    text += R"(
The forms follow each other:

1. **Choice of procedure**. *Parental*: the collected parents are real files. *Pre-parental* (also
   when neither is chosen): pseudo-collected parents are drawn at every iteration from the allele
   frequencies of a representative sample file, as many as the estimated number. Give the estimated
   numbers of uncollected parents (0: none), the names of loci file and the number of iterations )";
    text += sexed ? "(1 to 1000)." : "(1 to 999).";
    text += R"( No estimate may be negative.
2. **The parents files** (parental) or **the sample files** (pre-parental), then, for every estimated
   number of uncollected parents that is not 0, the sample file from which they are drawn. The files
   are checked as the allocation files are; no group separators.
3. **Pseudo-offspring production and allocation**: the number of pseudo-offspring of each iteration
   (at least 1), the error model that alters their alleles (the probabilities of an observed allele two
   and one repeat units below the true one, on it, one and two above; the focal probability between 0.9
   and 1.0, none negative, the five summing to 1, for instance 0.002 0.008 0.980 0.008 0.002), the
   maximal offset tolerance of the allocation and whether to keep the transmission matrices.
4. **Simulations run with :** your choice of loci (then the choice of loci form), a cumulative sequence
   of loci (then the Cumulative Sequence form), all subsets of loci from a number of loci upward, or the
   minimal subsets that reach a correctness criterion (between 0 and 1). The service file tick keeps
   the trace of every allocation; it starts unticked for the subset strategies, whose traces can take
   gigabytes.
5. **Output files**: the summary, the global results and the partial results of each class of
   parents, with the weight of each class in the global results; untick a partial results file to leave
   it out. **OK** starts the simulation: a window shows how far it has got and the time left, and the
   message )";
    text += sexed ? R"("Calculations completed!")" : R"("calculations completed!")";
    text += R"( ends it; after a subsets run it says how many loci reach the criterion and which (for all
   subsets, the best subset of each size). The results are in the project folder; "Subset
   ranking.tsv" ranks every subset.

**Back** returns to the form before. While the forms are open the program keeps the names of the loci
in the file "SAUVLOCUSKIVRA.txt" of the current folder; it is deleted when the simulation starts.

**Reproducible runs**: the random draws start from the clock in seconds ()";
    text += sexed ? "when the simulation starts" : "when the first form is confirmed";
    text += R"(). When the environment variable `KIVRA_SEED` holds a number (0 to 4294967295), that number
is used instead, so that the same choices give the same result files.
)";
    return text;
}

}  // namespace kivra::forms
