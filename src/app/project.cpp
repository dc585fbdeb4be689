#include "app/project.h"

#include <filesystem>

#include "allocation/confidence_table.h"
#include "simulation/simulation_tables.h"

namespace kivra {

std::string makeProjectPath(const std::string& projectName, const std::string& suffix) {
    return projectName + suffix;
}

Status createProjectFolder(const std::string& projectName) {
    std::error_code created;
    std::filesystem::create_directory(projectName, created);
    std::error_code ec;
    if (std::filesystem::is_directory(projectName, ec)) return {};
    const std::string reason = created                                    ? created.message()
                               : std::filesystem::exists(projectName, ec) ? "a file of that name exists"
                                                                          : "it could not be made";
    return Status::error("Cannot create the project folder: " + projectName + " (" + reason + ")",
                         FailureKind::Write);
}

Status checkProjectName(const std::string& projectName) {
    if (projectName.empty()) return Status::error(EmptyProjectNameMessage);
    return {};
}

AllocationOutputPaths allocationOutputPaths(const std::string& p) {
    AllocationOutputPaths s;
    s.resultsText = makeProjectPath(p, "/Max like pairs.txt");
    s.spreadsheet = makeProjectPath(p, "/Allocation results.xls");
    s.matrices = makeProjectPath(p, "/Transmision matrices.xls");
    s.service = makeProjectPath(p, "/Service file.xls");
    s.sequenceResults = makeProjectPath(p, "/Sequence results.xls");
    s.steppingError = makeProjectPath(p, "/Stepping error file.xls");
    s.runRecord = makeProjectPath(p, std::string("/") + RunRecordName);
    return s;
}

namespace {

template <typename Paths>
void addTablePaths(const std::string& p, Paths& s) {
    s.summaryTable = makeProjectPath(p, std::string("/") + SummaryTableName);
    s.subsetRanking = makeProjectPath(p, std::string("/") + SubsetRankingName);
    s.subsetSummary = makeProjectPath(p, std::string("/") + SubsetSummaryName);
    s.runRecord = makeProjectPath(p, std::string("/") + RunRecordName);
}

}  // namespace

NonSexedSimulationPaths nonSexedSimulationPaths(const std::string& p) {
    NonSexedSimulationPaths s;
    s.pseudoCollectedParents = makeProjectPath(p, "/pseudo-collected parents.txt");
    s.pseudoOffspring = makeProjectPath(p, "/pseudo-offspring.txt");
    s.matrices = makeProjectPath(p, "/Iterations - transmission matrices.xls");
    s.uncollectedParents = makeProjectPath(p, "/uncollected parents.txt");
    s.globalResults = makeProjectPath(p, "/Iterations - global results.xls");
    s.partialTwoCollected = makeProjectPath(p, "/Iterations - results_2collpar.xls");
    s.partialOneCollected = makeProjectPath(p, "/Iterations - results_1collpar.xls");
    s.partialNoCollected = makeProjectPath(p, "/Iterations - results_0collpar.xls");
    s.detailedSummary = makeProjectPath(p, "/Detailled summary.xls");
    s.service = makeProjectPath(p, "/Service file.xls");
    s.summary = makeProjectPath(p, "/Summary.xls");
    s.steppingError = makeProjectPath(p, "/Stepping error file.xls");
    s.sequenceResults = makeProjectPath(p, "/Sequence results.xls");
    s.confidence = makeProjectPath(p, std::string("/") + ConfidenceTableName);
    addTablePaths(p, s);
    return s;
}

SexedSimulationPaths sexedSimulationPaths(const std::string& p) {
    SexedSimulationPaths s;
    s.pseudoCollectedMales = makeProjectPath(p, "/pseudo-collected males.txt");
    s.pseudoCollectedFemales = makeProjectPath(p, "/pseudo-collected females.txt");
    s.pseudoOffspring = makeProjectPath(p, "/pseudo-offspring.txt");
    s.transmissionMatrices = makeProjectPath(p, "/Iterations-transmission matrices.xls");
    s.uncollectedMales = makeProjectPath(p, "/uncollected males.txt");
    s.uncollectedFemales = makeProjectPath(p, "/uncollected females.txt");
    s.globalResults = makeProjectPath(p, "/Iterations-global results.xls");
    s.partial = {makeProjectPath(p, "/Iterations-results_coll_m_coll_f.xls"),
                 makeProjectPath(p, "/Iterations-results_coll_m_unc_f.xls"),
                 makeProjectPath(p, "/Iterations-results_unc_m_coll_f.xls"),
                 makeProjectPath(p, "/Iterations-results_unc_m_unc_f.xls")};
    s.detailed = makeProjectPath(p, "/Detailed Iterations Results.xls");
    s.service = makeProjectPath(p, "/Service file.xls");
    s.summary = makeProjectPath(p, "/Summary.xls");
    s.sequenceResults = makeProjectPath(p, "/Sequence results.xls");
    s.steppingError = makeProjectPath(p, "/Stepping error file.xls");
    s.confidence = makeProjectPath(p, std::string("/") + ConfidenceTableName);
    addTablePaths(p, s);
    return s;
}

}  // namespace kivra
