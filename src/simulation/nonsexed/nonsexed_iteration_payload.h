#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/status.h"
#include "simulation/nonsexed/nonsexed_iteration.h"

namespace kivra {

// What the merge of one iteration needs from the process that worked it out: the scored
// allocations, the traces and printed matrices, the ladder of the first iteration of a loci set, the
// catalogues (with the matrices file kept) and the generated texts of the last one.
std::string encodeIterationPayload(std::uint64_t jobNumber, const IterationJob& job,
                                   const IterationResult& result, bool catalogues);

// Reads a payload back into the job and result the merge takes. The job's flags are the merge's own;
// job.table, when the job needs one (first or last iteration of a set), holds the loci and receives
// the ladder. Fails when the payload is not the one of jobNumber or is damaged.
Status decodeIterationPayload(std::string_view bytes, std::uint64_t jobNumber, IterationJob& job,
                              IterationResult& result);

}  // namespace kivra
