// What the manual page of kivra-cli shows beside its commands: the shared sections, the installed
// example data sets and examples that run on them.
#include "cli/kivra_cli_page.h"

#include "command_line/help_text.h"

namespace kivra::cli {

using namespace command_line;

ManualPageInfo kivraCliManualPage(const std::string& examplesFolder) {
    const std::string& x = examplesFolder;
    ManualPageInfo info;
    info.sections = sharedHelpSections();
    info.files = {
        {x, "Example data sets, each in a folder of its own, described in the README beside them."}};
    info.examples = {
        "Allocate the non-sexed example data set; the results go to the folder demo, created in the current "
        "folder:\n"
        "  kivra-cli allocate --parents " +
            x +
            "/nonsexed/parents.txt \\\n"
            "      --offspring " +
            x +
            "/nonsexed/offspring.txt \\\n"
            "      --loci " +
            x + "/nonsexed/loci.txt --project demo",
        "The sexed set takes --males and --females in place of --parents.",
        "How informative the loci of the same set are, before any allocation; the table is printed and "
        "written with the allele frequencies into Locus statistics.tsv and Allele frequencies.tsv in the "
        "current folder:\n"
        "  kivra-cli loci --parents " +
            x +
            "/nonsexed/parents.txt \\\n"
            "      --offspring " +
            x +
            "/nonsexed/offspring.txt \\\n"
            "      --loci " +
            x + "/nonsexed/loci.txt",
        "How often would allocations with these loci be right? 20 iterations of 100 pseudo-offspring, "
        "from 40 parents drawn from the example sample and 20 uncollected ones; the correctness is in "
        "trial/Summary.xls:\n"
        "  kivra-cli simulate --sample " +
            x +
            "/simulation/sample.txt --collected 40 \\\n"
            "      --uncollected 20 --uncollected-sample " +
            x +
            "/simulation/sample.txt \\\n"
            "      --loci " +
            x +
            "/simulation/loci.txt --project trial \\\n"
            "      --offspring-count 100 --iterations 20 \\\n"
            "      --error-model 0.002,0.008,0.98,0.008,0.002 --seed 7",
        "Import a table of raw fragment sizes (one row per individual, two columns per locus, a role and a "
        "sex column), binning the sizes of each locus onto its repeat ladder, then allocate its offspring "
        "to its males and females:\n"
        "  kivra-cli import " +
            x +
            "/import/hatchery.csv --out hatchery \\\n"
            "      --role-column Role --sex-column Sex --bin\n"
            "  kivra-cli allocate --males hatchery/males.txt --females hatchery/females.txt \\\n"
            "      --offspring hatchery/offspring.txt --loci hatchery/loci.txt --project hatchery-run",
    };
    info.seeAlso = {"kivra(1)", "kivra-mpi(1)"};
    return info;
}

}  // namespace kivra::cli
