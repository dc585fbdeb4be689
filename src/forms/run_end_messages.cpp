#include "forms/run_end_messages.h"

#include "app/simulation_start.h"

namespace kivra::forms {

std::string allocationEndMessage(const AllocationOutcome& outcome, const std::vector<std::string>& warnings,
                                 const std::string& resultsFolder) {
    std::string text = outcome.message;
    if (outcome.result == RunResult::Cancelled || outcome.result == RunResult::Failed) return text;
    for (const std::string& w : warnings) text += "\n\n" + w;
    if (!outcome.report.empty()) text += "\n";
    for (const std::string& line : outcome.report) text += "\n" + line;
    for (const std::string& w : outcome.warnings) text += "\n\n" + w;
    if (outcome.result == RunResult::Completed) text += "\n\nThe results are in the folder " + resultsFolder;
    if (outcome.result == RunResult::SteppingError)
        text += "\n\nThe stepping error file is in the folder " + resultsFolder;
    return text;
}

std::string simulationEndMessage(const SimulationOutcome& outcome, std::uint32_t seed,
                                 const std::string& resultsFolder) {
    if (outcome.result != RunResult::Completed) return outcome.message;
    std::string text = outcome.message;
    if (outcome.answer) {
        text += "\n";
        for (const std::string& line : subsetAnswerLines(*outcome.answer)) text += "\n" + line;
    }
    if (!seedFromEnvironment()) text += "\n\n" + clockSeedNote(seed, std::string(SeedVariable) + "=N");
    return text + "\n\nThe results are in the folder " + resultsFolder;
}

}  // namespace kivra::forms
