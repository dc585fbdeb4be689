#pragma once

#include <string>
#include <vector>

#include "allocation/run_settings.h"
#include "model/parentage_data.h"
#include "model/result.h"
#include "model/run_messages.h"

namespace kivra {

struct AllocationOutcome {
    AllocationOutcome() = default;
    AllocationOutcome(RunResult r, std::string m, std::vector<std::string> rep = {},
                      std::vector<std::string> warn = {})
        : result(r), message(std::move(m)), report(std::move(rep)), warnings(std::move(warn)) {}

    RunResult result = RunResult::Completed;
    std::string message;  // the final message for the user
    // With confidence levels: what they gave (assignment rates, loci with an assumed error), and
    // what the user should heed about them.
    std::vector<std::string> report;
    std::vector<std::string> warnings;
};

// Allocation of every offspring to its most likely pair of collected parents (one parental file),
// single run or cumulative sequence, writing the result files of the run and deleting the ones not
// kept. The input files are expected to have passed the setup checks.
AllocationOutcome runNonSexedAllocation(ParentageData& data, const RunSettings& settings);

// The same with a male and a female parental file: pairs are male x female within group k.
AllocationOutcome runSexedAllocation(ParentageData& data, const RunSettings& settings);

}  // namespace kivra
