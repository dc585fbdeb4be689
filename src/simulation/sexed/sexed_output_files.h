/*
 * Lets callers address the output files of a sexed run by Id instead of by index. The calls
 * forward to a single RunFiles member, whose entries stand in the order of the enumerators.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/companion_files.h"
#include "model/result_file.h"
#include "model/status.h"
#include "simulation/run_files.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// The result and generated files of a sexed simulation, by name.
class SexedOutputFiles {
  public:
    // The values are positions in the constructor's path list, so a new entry needs the same place
    // in both, and Count has to grow with them.
    enum Id {
        Global,
        Partial0,
        Partial1,
        Partial2,
        Partial3,
        Detailed,
        Summary,
        Sequence,
        Service,
        Matrices,
        SteppingError,
        PseudoCollectedMales,
        PseudoCollectedFemales,
        UncollectedMales,
        UncollectedFemales,
        PseudoOffspring,
        Confidence,
        SummaryTable,
        SubsetRanking,
        SubsetSummary,
    };
    static constexpr int Count = 20;

    explicit SexedOutputFiles(const SexedSimulationPaths& paths);

    TextWriter& operator[](Id id) { return files_[id]; }
    // k must be 0 to 3: the partial ids are consecutive, so k = 2 gives id 3, Partial2, while k =
    // 4 would reach Detailed.
    TextWriter& partial(int k) { return (*this)[static_cast<Id>(Partial0 + k)]; }
    void create(Id id) { files_.create(id); }
    void replace(Id id, std::string text) { files_.replace(id, std::move(text)); }
    bool generated(Id id) const { return files_.generated(id); }

    // RunFiles::commit.
    Status commit(const std::vector<Id>& dropped, const std::vector<CompanionFile>& companions,
                  const RunRecord& record, std::uint32_t seed, const std::string& recordPath);

  private:
    RunFiles files_;
};

}  // namespace kivra
