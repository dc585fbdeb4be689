#include "simulation/sexed/sexed_output_files.h"

namespace kivra {

SexedOutputFiles::SexedOutputFiles(const SexedSimulationPaths& p)
    : files_({p.globalResults,
              p.partial[0],
              p.partial[1],
              p.partial[2],
              p.partial[3],
              p.detailed,
              p.summary,
              p.sequenceResults,
              p.service,
              p.transmissionMatrices,
              p.steppingError,
              p.pseudoCollectedMales,
              p.pseudoCollectedFemales,
              p.uncollectedMales,
              p.uncollectedFemales,
              p.pseudoOffspring,
              p.confidence,
              p.summaryTable,
              p.subsetRanking,
              p.subsetSummary}) {}

Status SexedOutputFiles::commit(const std::vector<Id>& dropped, const std::vector<CompanionFile>& companions,
                                const RunRecord& record, std::uint32_t seed, const std::string& recordPath) {
    return files_.commit(std::vector<int>(dropped.begin(), dropped.end()), companions, record, seed,
                         recordPath);
}

}  // namespace kivra
