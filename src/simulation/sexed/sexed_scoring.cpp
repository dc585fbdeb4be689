#include "simulation/sexed/sexed_scoring.h"

namespace kivra {

const std::array<std::array<int, MaxDecisionRows>, SexedClassCount> SexedDecisionWeights{{
    {2, 1, 1, 0, 1, 0, 1, 0, 0},
    {1, 0, 2, 1, 1, 1},
    {1, 0, 1, 2, 1, 1},
    {0, 1, 1, 2},
}};

int sexedDecisionRow(SexedClass c, const SexedAllocation& a) {
    const bool mA = a.maleAllocated;
    const bool fA = a.femaleAllocated;
    const bool maleTrue = a.male == a.trueMale;
    const bool femaleTrue = a.female == a.trueFemale;
    switch (c) {
        case SexedClass::MCxFC:
            if (mA && fA) return maleTrue ? (femaleTrue ? 0 : 1) : (femaleTrue ? 2 : 3);
            if (mA) return maleTrue ? 4 : 5;
            if (fA) return femaleTrue ? 6 : 7;
            return 8;
        case SexedClass::MCxFU:
            if (mA && fA) return maleTrue ? 0 : 1;
            if (mA) return maleTrue ? 2 : 3;
            if (fA) return 4;
            return 5;
        case SexedClass::MUxFC:
            if (mA && fA) return femaleTrue ? 0 : 1;
            if (mA) return 2;
            if (fA) return femaleTrue ? 3 : 4;
            return 5;
        case SexedClass::MUxFU:
            if (mA && fA) return 0;
            if (mA) return 1;
            if (fA) return 2;
            return 3;
    }
    return 0;
}

void SexedDecisionCounts::score(SexedClass c, const SexedAllocation& a) {
    const int k = static_cast<int>(c);
    rows[k][sexedDecisionRow(c, a)] += 1;
    double sum = 0;
    for (int r = 0; r < SexedDecisionRows[k]; ++r) sum += SexedDecisionWeights[k][r] * rows[k][r];
    scores[k] = sum / 2;
}

void SexedDecisionCounts::sumDecisionTypes() {
    const auto& a = rows[0];
    const auto& b = rows[1];
    const auto& c = rows[2];
    const auto& d = rows[3];
    global[0] = a[0];
    global[1] = a[1] + b[0];
    global[2] = a[2] + c[0];
    global[3] = a[3] + b[1] + c[1] + d[0];
    global[4] = a[4] + b[2];
    global[5] = a[5] + b[3] + c[2] + d[1];
    global[6] = a[6] + c[3];
    global[7] = a[7] + b[4] + c[4] + d[2];
    global[8] = a[8] + b[5] + c[5] + d[3];
    globalScore = scores[0] + scores[1] + scores[2] + scores[3];
}

void PairOutcomeCounter::add(const SexedAllocation& a) {
    if (a.candidateCount == 0) {
        nulls_ += 1;
        return;
    }
    if (a.candidateCount > 2) {
        ambiguous_ += 1;
        return;
    }
    const bool maleTrue = a.male == a.trueMale;
    const bool femaleTrue = a.female == a.trueFemale;
    switch (class_) {
        case SexedClass::MCxFC:
            single_[maleTrue ? (femaleTrue ? 0 : 1) : (femaleTrue ? 2 : 3)] += 1;
            break;
        case SexedClass::MCxFU:
            single_[maleTrue ? 0 : 1] += 1;
            break;
        case SexedClass::MUxFC:
            single_[femaleTrue ? 0 : 1] += 1;
            break;
        case SexedClass::MUxFU:
            single_[0] += 1;
            break;
    }
}

PairColumns PairOutcomeCounter::columns(int count) const {
    PairColumns col{};
    if (count == 0) return col;
    const double n = count;
    const double s0 = single_[0] / n, s1 = single_[1] / n, s2 = single_[2] / n, s3 = single_[3] / n;
    col[Ambiguous] = ambiguous_ / n;
    col[Nulls] = nulls_ / n;
    switch (class_) {
        case SexedClass::MCxFC:  // pair correct, male only, female only, both wrong
            col[CorrPair] = s0;
            col[IncorrPair] = s1 + s2 + s3;
            col[CorrMale] = s0 + s1;
            col[IncorrMale] = s2 + s3;
            col[CorrFemale] = s0 + s2;
            col[IncorrFemale] = s1 + s3;
            break;
        case SexedClass::MCxFU:  // male correct, male wrong
            col[IncorrPair] = s0 + s1;
            col[CorrMale] = s0;
            col[IncorrMale] = s1;
            col[IncorrFemale] = s0 + s1;
            break;
        case SexedClass::MUxFC:  // female correct, female wrong
            col[IncorrPair] = s0 + s1;
            col[IncorrMale] = s0 + s1;
            col[CorrFemale] = s0;
            col[IncorrFemale] = s1;
            break;
        case SexedClass::MUxFU:  // single pair, always wrong
            col[IncorrPair] = s0;
            col[IncorrMale] = s0;
            col[IncorrFemale] = s0;
            break;
    }
    return col;
}

WeightedValues weighPartialResults(const std::array<PairColumns, SexedClassCount>& k, double pm, double pf) {
    const double w1 = pm * pf;
    const double w2 = pm * (1 - pf);
    const double w3 = (1 - pm) * pf;
    const double w4 = (1 - pm) * (1 - pf);
    const auto& fc = k[0];
    const auto& cu = k[1];
    const auto& uc = k[2];
    const auto& uu = k[3];
    WeightedValues v{};
    v[WCorrPair] = w1 * fc[CorrPair];
    v[WIncPair] = w1 * fc[IncorrPair] + w2 * cu[IncorrPair] + w3 * uc[IncorrPair] + w4 * uu[IncorrPair];
    v[WCorrMale] = w1 * fc[CorrMale] + w2 * cu[CorrMale];
    v[WIncMale] = w1 * fc[IncorrMale] + w2 * cu[IncorrMale] + w3 * uc[IncorrMale] + w4 * uu[IncorrMale];
    v[WCorrFemale] = w1 * fc[CorrFemale] + w3 * uc[CorrFemale];
    v[WIncFemale] =
        w1 * fc[IncorrFemale] + w2 * cu[IncorrFemale] + w3 * uc[IncorrFemale] + w4 * uu[IncorrFemale];
    v[WAmbiguous] = w1 * fc[Ambiguous] + w2 * cu[Ambiguous] + w3 * uc[Ambiguous] + w4 * uu[Ambiguous];
    v[WNulls] = w1 * fc[Nulls] + w2 * cu[Nulls] + w3 * uc[Nulls] + w4 * uu[Nulls];
    const double allAssigned = v[WCorrPair] + v[WIncPair];
    for (int j = 0; j < 6; ++j) v[8 + j] = allAssigned != 0 ? v[j] / allAssigned : 0.0;
    return v;
}

std::array<int, SexedClassCount> sexedClassCounts(int pseudoOffspringCount, double pm, double pf) {
    const double n = pseudoOffspringCount;
    return {static_cast<int>(n * pf * pm), static_cast<int>((1 - pf) * n * pm),
            static_cast<int>((1 - pm) * n * pf), static_cast<int>((1 - pf) * (1 - pm) * n)};
}

}  // namespace kivra
