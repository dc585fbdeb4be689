#include "simulation/sexed/sexed_pool.h"

#include "model/text_writer.h"

namespace kivra {
namespace {

Status placePart(ParentageData& data, const SexedPoolPart& part, int& slot) {
    if (part.source && part.parsed) return part.parsed->append(data, *part.source, slot);
    if (part.source) return appendRecords(data, *part.source, RecordKind::Parental, slot);
    if (appendGeneratedIndividuals(data, *part.drawn, slot)) {
        slot += part.drawn->count();
        return {};
    }
    std::string made;
    std::string& text = part.text ? *part.text : made;
    if (text.empty()) {
        TextWriter out(text);
        writeGeneratedIndividuals(*part.drawn, data.alleleDigits, out);
    }
    RecordSource source = textRecordSource(part.path, text, true);
    return appendRecords(data, source, RecordKind::Parental, slot);
}

}  // namespace

Status loadSexedPool(ParentageData& data, RecordSource& males, RecordSource& females,
                     RecordSource* uncollectedMales, RecordSource* uncollectedFemales) {
    int slot = 0;
    if (Status s = appendRecords(data, males, RecordKind::Parental, slot); !s) return s;
    data.parentEnd = slot;
    if (Status s = appendRecords(data, females, RecordKind::Parental, slot); !s) return s;
    data.femaleEnd = slot;
    if (uncollectedMales)
        if (Status s = appendRecords(data, *uncollectedMales, RecordKind::Parental, slot); !s) return s;
    data.uncollectedEnd = slot;
    if (uncollectedFemales)
        if (Status s = appendRecords(data, *uncollectedFemales, RecordKind::Parental, slot); !s) return s;
    data.uncollectedFemaleEnd = slot;
    data.individualCount = slot;
    data.offspringEnd = slot;
    return {};
}

Status placeSexedPool(ParentageData& data, const SexedPoolPart& males, const SexedPoolPart& females,
                      const SexedPoolPart* uncollectedMales, const SexedPoolPart* uncollectedFemales) {
    int slot = 0;
    if (Status s = placePart(data, males, slot); !s) return s;
    data.parentEnd = slot;
    if (Status s = placePart(data, females, slot); !s) return s;
    data.femaleEnd = slot;
    if (uncollectedMales)
        if (Status s = placePart(data, *uncollectedMales, slot); !s) return s;
    data.uncollectedEnd = slot;
    if (uncollectedFemales)
        if (Status s = placePart(data, *uncollectedFemales, slot); !s) return s;
    data.uncollectedFemaleEnd = slot;
    data.individualCount = slot;
    data.offspringEnd = slot;
    return {};
}

std::array<int, 4> sexedPoolSizes(const ParentageData& data) {
    return {data.parentEnd, data.femaleEnd - data.parentEnd, data.uncollectedEnd - data.femaleEnd,
            data.uncollectedFemaleEnd - data.uncollectedEnd};
}

const char* sexedClassLabel(SexedClass c) {
    static const char* const Labels[] = {"MC X FC", "MC X FU", "MU X FC", "MU X FU"};
    return Labels[static_cast<int>(c)];
}

Status checkSexedPools(const std::array<int, SexedClassCount>& classCounts,
                       const std::array<int, 4>& poolSizes) {
    static const char* const PoolNames[] = {"collected males", "collected females", "uncollected males",
                                            "uncollected females"};
    // Male and female pool of each class.
    static const int MalePool[] = {0, 0, 2, 2};
    static const int FemalePool[] = {1, 3, 1, 3};
    for (int k = 0; k < SexedClassCount; ++k) {
        if (classCounts[k] <= 0) continue;
        const int m = MalePool[k], f = FemalePool[k];
        if (poolSizes[m] > 0 && poolSizes[f] > 0) continue;
        return Status::error(std::string("The ") + sexedClassLabel(static_cast<SexedClass>(k)) +
                             " class needs " + std::to_string(classCounts[k]) +
                             " pseudo-offspring but the pools hold " + std::to_string(poolSizes[m]) + " " +
                             PoolNames[m] + " and " + std::to_string(poolSizes[f]) + " " + PoolNames[f]);
    }
    return {};
}

}  // namespace kivra
