#pragma once

#include <optional>
#include <string>

namespace kivra {

// The options of the sexed form of `simulate`, as given.
struct SexedSimulateOptions {
    std::optional<std::string> males, females;            // parental procedure
    std::optional<std::string> maleSample, femaleSample;  // pre-parental procedure
    std::optional<std::string> collectedMales, collectedFemales;
    std::optional<std::string> uncollectedMales, uncollectedFemales;
    std::optional<std::string> uncollectedMaleSample, uncollectedFemaleSample;

    bool given() const;
};

// The options of `simulate` (kivra-cli and kivra-mpi) as given; numbers stay text until they are checked.
struct SimulateOptions {
    std::optional<std::string> parents;      // parental procedure
    std::optional<std::string> sample;       // pre-parental procedure
    std::optional<std::string> collected;    // estimated pseudo-collected parents (default 0)
    std::optional<std::string> uncollected;  // default 0
    std::optional<std::string> uncollectedSample;
    std::string loci, project;
    std::string offspringCount = "0";
    std::string iterations = "1";
    std::string errorModel;
    std::string tolerance = "2";
    std::optional<std::string> strategy;
    std::optional<std::string> use, sequence;
    std::optional<std::string> startSize;  // default 1
    std::optional<std::string> criterion;  // default 0.98
    bool noMatrices = false;
    bool serviceFile = false;  // also for the subset strategies, which leave it out by default
    bool noServiceFile = false;
    std::optional<std::string> noPartial;  // classes by collected parents: 2,1,0
    std::optional<std::string> seed;
    int threads = 0;
    std::string commandLine;  // the whole command line, for the run's record
    SexedSimulateOptions sexed;
};

// Whether the checks end by creating the project folder (the process that writes the files) or leave
// it alone (the processes of a cluster run that only work out iterations).
enum class ProjectFolder { Create, Leave };

}  // namespace kivra
