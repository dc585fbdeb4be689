#pragma once

#include <array>
#include <string>
#include <vector>

#include "allocation/allocation_passes.h"
#include "allocation/confidence_table.h"
#include "allocation/run_settings.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// Reads the critical values of a simulation: `source` is its project folder (its "Confidence.tsv"
// is read) or the file itself.
Status loadConfidenceTable(const std::string& source, ConfidenceTable& table, std::string& path);

// Whether the simulation of `path` was made for this allocation, whose records are loaded and whose
// run uses the loci `loci` (in locus order). Refused, with the reason: another mode, other loci,
// another tolerance, or, after a parental simulation, another number of collected parents. After a
// pre-parental simulation, whose numbers were estimates, a different number gives a warning only.
Status checkConfidenceMatch(const ConfidenceTable& table, const std::string& path, const ParentageData& data,
                            const RunSettings& settings, const std::vector<std::string>& loci,
                            std::vector<std::string>& warnings);

// The level of every named parent: per offspring of the layout and parent column (as the pedigree
// table orders them), "95%", "80%" or empty; with what the run tells the user about them.
struct ConfidenceOutcome {
    std::vector<std::array<std::string, 2>> levels;
    std::vector<std::string> report;    // the assignment rates and the loci with an assumed error
    std::vector<std::string> warnings;  // the allocation assumed errors more often than the simulation
};
ConfidenceOutcome confidenceLevels(const ConfidenceTable& table, const ParentageData& data,
                                   const PairLayout& layout,
                                   const std::vector<OffspringEvaluation>& evaluations);

}  // namespace kivra
