#include "simulation/sexed/sexed_producers.h"

#include "simulation/pseudo_offspring.h"

namespace kivra {
namespace {

struct SlotRange {
    int begin;
    int end;
};

int drawSlot(const SlotRange& range, RandomSource& random) {
    return range.begin + random.randomIndex(range.end - range.begin);
}

}  // namespace

void produceSexedClass(SexedClass c, int count, const ParentageData& data, RandomSource& random,
                       DrawnRecords& drawn) {
    const SlotRange collectedMales{0, data.parentEnd};
    const SlotRange collectedFemales{data.parentEnd, data.femaleEnd};
    const SlotRange uncollectedMales{data.femaleEnd, data.uncollectedEnd};
    const SlotRange uncollectedFemales{data.uncollectedEnd, data.uncollectedFemaleEnd};
    const bool maleCollected = c == SexedClass::MCxFC || c == SexedClass::MCxFU;
    const bool femaleCollected = c == SexedClass::MCxFC || c == SexedClass::MUxFC;
    const SlotRange& maleRange = maleCollected ? collectedMales : uncollectedMales;
    const SlotRange& femaleRange = femaleCollected ? collectedFemales : uncollectedFemales;
    for (int n = 0; n < count; ++n) {
        const int male = drawSlot(maleRange, random);
        const int female = drawSlot(femaleRange, random);
        drawPseudoOffspring(male, female, data, random, drawn);
    }
}

void produceSexedClass(SexedClass c, int count, const ParentageData& data, RandomSource& random,
                       TextWriter& out) {
    DrawnRecords drawn;
    drawn.start(data.locusCount, 2);
    produceSexedClass(c, count, data, random, drawn);
    writeDrawnPseudoOffspring(drawn, data.alleleDigits, out);
}

std::array<int, SexedClassCount> produceSexedPseudoOffspring(const std::array<int, SexedClassCount>& counts,
                                                             const ParentageData& data, RandomSource& random,
                                                             DrawnRecords& drawn) {
    std::array<int, SexedClassCount> classEnd{};
    int end = data.uncollectedFemaleEnd;
    for (int k = 0; k < SexedClassCount; ++k) {
        produceSexedClass(static_cast<SexedClass>(k), counts[k], data, random, drawn);
        if (counts[k] > 0) end += counts[k];
        classEnd[k] = end;
    }
    return classEnd;
}

std::array<int, SexedClassCount> produceSexedPseudoOffspring(const std::array<int, SexedClassCount>& counts,
                                                             const ParentageData& data, RandomSource& random,
                                                             TextWriter& out) {
    DrawnRecords drawn;
    drawn.start(data.locusCount, 2);
    const std::array<int, SexedClassCount> classEnd =
        produceSexedPseudoOffspring(counts, data, random, drawn);
    writeDrawnPseudoOffspring(drawn, data.alleleDigits, out);
    return classEnd;
}

}  // namespace kivra
