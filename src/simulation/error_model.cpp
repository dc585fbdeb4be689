#include "simulation/error_model.h"

#include <cmath>

namespace kivra {

Status validateErrorModel(double pMinus2, double pMinus1, double pFocal, double pPlus1, double pPlus2,
                          SimulationMode mode) {
    if (!(pFocal >= 0.9 && pFocal <= 1.0)) return Status::error(FocalAlleleMessage);
    for (double p : {pMinus2, pMinus1, pPlus1, pPlus2})
        if (p < 0) return Status::error(NegativeProbabilityMessage);
    const double sum = (((pMinus2 + pPlus2) + pMinus1) + pPlus1) + pFocal;
    // Decimal entries that sum to 1 need not give exactly 1.0 in binary.
    if (!(std::fabs(sum - 1.0) <= 1e-9))
        return Status::error(mode == SimulationMode::Sexed ? SumMessageSexed : SumMessageNonSexed);
    return {};
}

}  // namespace kivra
