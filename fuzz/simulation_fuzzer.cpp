// Whole small simulations on files and options cut from one input, checked and run as
// `kivra-cli simulate` runs them: non-sexed or sexed, parental or pre-parental, every loci strategy,
// 1 to 8 pseudo-offspring, 1 or 2 iterations, the estimates, error model, tolerance, start size,
// criterion, kept files, seed and whether "Locus statistics.tsv" is written from the first bytes
// (each option from a short list of values that includes some that must be refused); then the loci,
// the (male) parents or sample, the female parents or sample, and the uncollected (male, female)
// samples. A run that passes the checks is made with one thread and again with two: the outcome and
// every file of the project folder must be the same bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "app/simulation_request.h"
#include "fuzz_input.h"
#include "input/locus_names.h"
#include "input/tokens.h"

using namespace kivra;

namespace {

constexpr const char* Project = "run";

// One value of a short list, or none when bit 4 of the byte is set.
std::optional<std::string> pick(std::uint8_t b, std::initializer_list<const char*> values) {
    if (b & 16) return std::nullopt;
    return *(values.begin() + (b & 15) % values.size());
}

const std::initializer_list<const char*> Estimates = {"0",  "1",  "2",   "3",  "4",     "5",     "6",   "8",
                                                      "10", "13", "2.5", "-1", "1e300", "50001", "0.5", "20"};

struct Outcome {
    RunResult result;
    std::string message;
    std::string answer;
    std::map<std::string, std::string> files;

    bool operator==(const Outcome&) const = default;
};

// With statistics the run also writes "Locus statistics.tsv", as the command line's runs do; its
// exact tests take seconds under the sanitizers, so only one input in 16 asks for it.
Outcome run(SimulationRequest& request, int threads, bool statistics) {
    (void)fuzz::takeProjectFiles(Project);
    request.nonSexed.threads = request.sexedSettings.threads = threads;
    request.nonSexed.progress = request.sexedSettings.progress = nullptr;
    const SimulationOutcome outcome = statistics      ? runSimulation(request)
                                      : request.sexed ? runSexedSimulation(request.sexedSettings)
                                                      : runNonSexedSimulation(request.nonSexed);
    Outcome o{outcome.result, outcome.message, {}, fuzz::takeProjectFiles(Project)};
    if (outcome.answer)
        for (const std::string& line : subsetAnswerLines(*outcome.answer)) o.answer += line + '\n';
    return o;
}

// The bytes of the options, in the order the input gives them.
struct OptionBytes {
    std::uint8_t mode, offspring, iterations, tolerance, startSize, errorModel, criterion, noPartial,
        lociBits, seed;
    std::uint8_t estimates[4];

    bool sexed() const { return mode & 1; }
    bool parental() const { return mode & 2; }
    int strategy() const { return (mode >> 2) & 3; }
};

OptionBytes optionBytes(fuzz::FuzzInput& input) {
    OptionBytes b{};
    for (std::uint8_t* byte : {&b.mode, &b.offspring, &b.iterations, &b.tolerance, &b.startSize,
                               &b.errorModel, &b.criterion, &b.noPartial, &b.lociBits, &b.seed})
        *byte = input.byte();
    for (std::uint8_t& e : b.estimates) e = input.byte();
    return b;
}

// The error model: one of a list, or made of the bits of the byte (the focal probability is what the
// others leave).
std::string errorModelOf(std::uint8_t errorModel) {
    if (!(errorModel & 16))
        return *pick(errorModel & 15, {"0,0,1,0,0", "0.002,0.008,0.98,0.008,0.002", "0.02,0.03,0.9,0.03,0.02",
                                       "0,0.05,0.9,0.05,0", "0.1,0,0.9,0,0", "0,0,0.95,0,0.05",
                                       "0.3,0.3,0.3,0.05,0.05", "0.01,0.01,0.97,0.01,0.02"});
    const double side[4] = {(errorModel >> 5 & 1) * 0.01, (errorModel >> 6 & 1) * 0.03,
                            (errorModel >> 7 & 1) * 0.045, (errorModel & 7) * 0.002};
    char text[160];
    std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g,%.17g,%.17g", side[0], side[1],
                  1 - side[0] - side[1] - side[2] - side[3], side[2], side[3]);
    return text;
}

// The figures, the strategy and the kept files of the run.
void setRunOptions(const OptionBytes& b, SimulateOptions& o) {
    o.offspringCount = std::to_string(1 + b.offspring % 8);
    o.iterations = std::to_string(1 + b.iterations % 2);
    o.tolerance = *pick(b.tolerance & 15, {"2", "0", "1", "3", "-1", "2147483647", "99999999999", "1.5"});
    o.errorModel = errorModelOf(b.errorModel);
    static const char* const Strategies[] = {"choice", "sequence", "all-subsets", "minimal-subsets"};
    const int strategy = b.strategy();
    if (!(b.mode & 128)) o.strategy = Strategies[strategy];
    o.noMatrices = b.mode & 16;
    o.serviceFile = (b.mode & 32) && strategy >= 2;
    o.noServiceFile = (b.mode & 32) && strategy < 2;
    // The options that only some strategies take are given to the others when bit 5 is set (refused).
    if (strategy >= 2 || (b.startSize & 32)) o.startSize = pick(b.startSize, {"1", "2", "3", "0", "9", "-1"});
    if (strategy == 3 || (b.criterion & 32))
        o.criterion = pick(b.criterion, {"0.5", "0.98", "1", "0", "1.5", "0.9"});
    o.seed = std::to_string(b.seed * 16777619u);
}

// The loci of --use or --sequence: the ticked names, in file order or reversed. False when the run is
// not worth making (no loci file, or a subsets run of too many loci).
bool chooseLoci(const OptionBytes& b, SimulateOptions& o) {
    auto names = std::make_unique<ParentageData>();
    {
        TokenCache files;
        if (!readLocusNames(o.loci, *names, files)) return false;
    }
    const int loci = names->locusCount;
    const int strategy = b.strategy();
    // Subsets runs grow as 2 to the loci: keep them to a few hundred subsets.
    if (strategy >= 2 && loci > 8) return false;
    if ((b.mode & 64) && (strategy < 2 || (b.lociBits & 64))) {
        std::string list;
        for (int l = 0; l < loci; ++l) {
            const int k = b.lociBits & 128 ? loci - 1 - l : l;
            if (strategy == 1 || (b.lociBits >> (k % 6)) & 1)
                list += (list.empty() ? "" : ",") + names->locusNames[k];
        }
        (strategy == 1 ? o.sequence : o.use) = list;
    }
    return true;
}

// The classes whose partial results are left out.
void setNoPartial(const OptionBytes& b, SimulateOptions& o) {
    const bool sexed = b.sexed();
    const std::string noPartialList[] = {sexed ? "mcfc" : "2", sexed ? "mcfu" : "1", sexed ? "mufc" : "0",
                                         sexed ? "mufu" : "3"};
    if (b.noPartial & 15) {
        std::string list;
        for (int k = 0; k < 4; ++k)
            if ((b.noPartial >> k) & 1) list += (list.empty() ? "" : ",") + noPartialList[k];
        o.noPartial = list;
    }
}

// The parents or samples and the estimates. The uncollected samples are named when bit 5 of their
// estimate's byte is clear.
void setParents(const OptionBytes& b, SimulateOptions& o) {
    const std::uint8_t* const estimates = b.estimates;
    if (b.sexed()) {
        SexedSimulateOptions& x = o.sexed;
        if (b.parental()) {
            x.males = "first.txt";
            x.females = "second.txt";
        } else {
            x.maleSample = "first.txt";
            x.femaleSample = "second.txt";
            x.collectedMales = pick(estimates[0], Estimates);
            x.collectedFemales = pick(estimates[1], Estimates);
        }
        x.uncollectedMales = pick(estimates[2], Estimates);
        x.uncollectedFemales = pick(estimates[3], Estimates);
        if (!(estimates[2] & 32)) x.uncollectedMaleSample = "uncollected.txt";
        if (!(estimates[3] & 32)) x.uncollectedFemaleSample = "uncollected2.txt";
    } else {
        if (b.parental()) {
            o.parents = "first.txt";
        } else {
            o.sample = "first.txt";
            o.collected = pick(estimates[0], Estimates);
        }
        o.uncollected = pick(estimates[2], Estimates);
        if (!(estimates[2] & 32)) o.uncollectedSample = "uncollected.txt";
    }
}

// What differs between the two runs, for the one who reads a finding.
void traceDifference(const Outcome& single, const Outcome& parallel) {
    std::fprintf(stderr, "1 thread: %s\n2 threads: %s\n", single.message.c_str(), parallel.message.c_str());
    for (const auto& [name, bytes] : single.files) {
        const auto other = parallel.files.find(name);
        if (other == parallel.files.end() || other->second != bytes) {
            std::fprintf(stderr, "differs: %s\n", name.c_str());
            fuzz::writeFile("/tmp/kivra-fuzz-1-" + name, bytes);
            if (other != parallel.files.end()) fuzz::writeFile("/tmp/kivra-fuzz-2-" + name, other->second);
        }
    }
    if (single.answer != parallel.answer) std::fprintf(stderr, "answers differ\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const OptionBytes bytes = optionBytes(input);
    fuzz::writeFile("loci.txt", input.part());
    fuzz::writeFile("first.txt", input.part());
    fuzz::writeFile("second.txt", input.part());
    fuzz::writeFile("uncollected.txt", input.part());
    fuzz::writeFile("uncollected2.txt", input.part());

    SimulateOptions o;
    o.loci = "loci.txt";
    o.project = Project;
    setRunOptions(bytes, o);
    if (!chooseLoci(bytes, o)) return 0;
    setNoPartial(bytes, o);
    setParents(bytes, o);

    std::ostringstream notes;
    Result<SimulationRequest> prepared = prepareSimulation(o, ProjectFolder::Create, notes);
    const bool trace = std::getenv("KIVRA_FUZZ_TRACE");
    if (!prepared) {
        if (trace) std::fprintf(stderr, "refused: %s\n", prepared.message().c_str());
        return 0;
    }
    SimulationRequest& request = prepared.value();
    const bool statistics = (bytes.noPartial & 0xf0) == 0xf0;
    const Outcome single = run(request, 1, statistics);
    if (trace) std::fprintf(stderr, "ran: %s (%zu files)\n", single.message.c_str(), single.files.size());
    const Outcome parallel = run(request, 2, statistics);
    if (parallel == single) return 0;
    if (trace) traceDifference(single, parallel);
    std::abort();  // the thread count changed the results
    return 0;
}
