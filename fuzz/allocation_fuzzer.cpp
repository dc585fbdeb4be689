// The whole allocation run on files and settings cut from one input, as the command line runs it:
// mode, tolerance (up to the integer limits), all loci, chosen loci or a cumulative sequence, keep
// choices and thread count from the first bytes; then the names of loci, the (male) parents, the
// female parents and the offspring files. With the thread bit set the run is made with one thread and
// again with two, and the result files must be the same bytes.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "allocation/loci_choice.h"
#include "app/allocation_setup.h"
#include "app/project.h"
#include "fuzz_input.h"
#include "input/locus_names.h"
#include "input/tokens.h"

using namespace kivra;

namespace {

// The settings of the run from the mode byte and the tolerance choice, on one thread.
RunSettings settingsOf(std::uint8_t mode, std::uint8_t toleranceChoice) {
    RunSettings s;
    s.sexed = mode & 1;
    s.parentsFile = s.maleParentsFile = "parents.txt";
    if (s.sexed) s.femaleParentsFile = "females.txt";
    s.offspringFile = "offspring.txt";
    s.lociFile = "loci.txt";
    const int tolerances[] = {2, 0, 1, 3, -1, INT_MAX, INT_MIN, INT_MAX - 1};
    s.maxOffsetTolerance = tolerances[toleranceChoice % 8];
    s.keepResultsText = mode & 8;
    s.keepSpreadsheet = mode & 16;
    s.keepMatrices = mode & 32;
    s.threads = 1;
    s.paths = allocationOutputPaths("run");
    return s;
}

// The checks of the setup form, the loci chosen by the mode and its bits, and the data of the run, as
// the command line makes them. False when the run is refused.
bool confirmRun(std::uint8_t mode, std::uint8_t lociBits, RunSettings& s, ParentageData& run) {
    TokenCache files;
    if (!checkAllocationSetup(s, files).ok()) return false;
    auto names = std::make_unique<ParentageData>();
    if (!readLocusNames(s.lociFile, *names, files)) return false;
    const int loci = names->locusCount;
    switch ((mode >> 1) & 3) {
        case 0:
            s.loci.allLoci = true;
            break;
        case 1:  // ticked loci
            for (int l = 0; l < loci; ++l) s.loci.lociChecked[l] = (lociBits >> (l % 8)) & 1;
            break;
        default:  // cumulative sequence, in file order or reversed
            s.loci.cumulativeSequence = true;
            for (int l = 0; l < loci; ++l) s.loci.sequenceIndices[l] = lociBits & 1 ? loci - l : l + 1;
            break;
    }
    if (!choosesSomeLocus(s.loci, loci)) return false;
    (void)allocationSetupWarnings(s, files);
    return confirmAllocationSetup("run", s.lociFile, run, files).ok();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::takeProjectFiles("run");  // an earlier input's results must not mix with this run's
    fuzz::FuzzInput input(data, size);
    const std::uint8_t mode = input.byte();
    const std::uint8_t toleranceChoice = input.byte();
    const std::uint8_t lociBits = input.byte();
    fuzz::writeFile("loci.txt", input.part());
    fuzz::writeFile("parents.txt", input.part());
    fuzz::writeFile("females.txt", input.part());
    fuzz::writeFile("offspring.txt", input.part());

    RunSettings s = settingsOf(mode, toleranceChoice);
    const bool compareThreads = mode & 64;
    auto run = std::make_unique<ParentageData>();
    if (!confirmRun(mode, lociBits, s, *run)) return 0;
    const AllocationOutcome single = runAllocation(*run, s);
    if (!compareThreads) return 0;
    const auto singleFiles = fuzz::takeProjectFiles("run");
    s.threads = 2;
    auto again = std::make_unique<ParentageData>();
    {
        TokenCache files;
        if (!confirmAllocationSetup("run", s.lociFile, *again, files)) std::abort();
    }
    const AllocationOutcome parallel = runAllocation(*again, s);
    if (parallel.result != single.result || parallel.message != single.message ||
        fuzz::takeProjectFiles("run") != singleFiles)
        std::abort();  // the thread count changed the results
    return 0;
}
