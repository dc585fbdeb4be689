#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/companion_files.h"
#include "model/result_file.h"
#include "model/status.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// The result and generated files of a sexed simulation. Result files are created when first written
// to (or when created explicitly) under temporary names; generated files keep the text of their last
// generation. Nothing reaches its path before commit, at the end of a run that went well.
class SexedOutputFiles {
  public:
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

    TextWriter& operator[](Id id);
    TextWriter& partial(int k) { return (*this)[static_cast<Id>(Partial0 + k)]; }
    void create(Id id) { (*this)[id]; }
    // A generated file: its text replaces what an earlier generation of the run gave it.
    void replace(Id id, std::string text);
    bool generated(Id id) const { return hasGenerated_[id]; }

    // Moves every file into place except the dropped ones, which end absent from their paths (a file
    // of an earlier run there is removed), with the companions and what commit adds (the run's
    // record). Nothing is moved when a file failed to be written.
    Status commit(const std::vector<Id>& dropped, const std::vector<CompanionFile>& companions = {},
                  RunCommit commit = {});

  private:
    std::array<std::string, Count> paths_;
    std::array<ResultFile, Count> files_;
    std::array<std::string, Count> generated_;
    std::array<bool, Count> hasGenerated_{};
};

}  // namespace kivra
