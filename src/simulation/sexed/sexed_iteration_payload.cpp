#include "simulation/byte_buffer.h"
#include "simulation/sexed/sexed_iteration.h"

namespace kivra {

std::string encodeSexedPayload(std::uint64_t jobNumber, const SexedIterationWork& w, int locusCount,
                               const AlleleCatalogue* offspring, const AlleleCatalogue* table) {
    ByteWriter out;
    out.put<std::uint64_t>(jobNumber);
    out.put<std::int32_t>(w.poolEnd);
    for (int end : w.classEnd) out.put<std::int32_t>(end);
    out.put<std::uint64_t>(w.allocations.size());
    for (std::size_t k = 0; k < w.allocations.size(); ++k) {
        const SexedAllocation& a = w.allocations[k];
        for (int v : {a.candidateCount, a.male, a.female, a.trueMale, a.trueFemale}) out.put<std::int32_t>(v);
        out.put<std::uint8_t>(
            static_cast<std::uint8_t>((a.maleAllocated ? 1 : 0) | (a.femaleAllocated ? 2 : 0)));
        putEvidence(out, k < w.evidence.size() ? w.evidence[k] : AllocationEvidence{});
    }
    out.putText(w.productionMatrices);
    out.putText(w.allocationMatrices);
    out.putText(w.service);
    const bool distances = w.iteration == 0 && w.data;
    out.put<std::uint8_t>(distances ? 1 : 0);
    if (distances)
        for (int l = 0; l < locusCount; ++l) out.put<std::int32_t>(w.data->unitDistances[l]);
    const bool catalogues = offspring && table;
    out.put<std::uint8_t>(catalogues ? 1 : 0);
    if (catalogues) {
        out.putCatalogue(*offspring, locusCount);
        out.putCatalogue(*table, locusCount);
    }
    out.put<std::uint64_t>(w.generated.size());
    for (const auto& [id, text] : w.generated) {
        out.put<std::int32_t>(id);
        out.putText(text);
    }
    return out.take();
}

Status decodeSexedPayload(std::string_view bytes, std::uint64_t jobNumber, int locusCount,
                          SexedIterationWork& w, AlleleCatalogue& offspring, AlleleCatalogue& table,
                          bool& catalogues) {
    const Status damaged = Status::error("The result of iteration job " + std::to_string(jobNumber) +
                                         " sent by a worker is damaged");
    ByteReader in(bytes);
    std::uint64_t number = 0, count = 0;
    if (!in.get(number)) return damaged;
    if (number != jobNumber)
        return Status::error("A worker sent the result of iteration job " + std::to_string(number) +
                             " for job " + std::to_string(jobNumber));
    std::int32_t value = 0;
    if (!in.get(value)) return damaged;
    w.poolEnd = value;
    for (int& end : w.classEnd) {
        if (!in.get(value)) return damaged;
        end = value;
    }
    if (!in.get(count) || count > bytes.size()) return damaged;
    if (w.poolEnd < 0 || w.classEnd[SexedClassCount - 1] - w.poolEnd != static_cast<long long>(count))
        return damaged;
    w.allocations.resize(count);
    w.evidence.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        SexedAllocation& a = w.allocations[k];
        for (int* v : {&a.candidateCount, &a.male, &a.female, &a.trueMale, &a.trueFemale}) {
            if (!in.get(value)) return damaged;
            *v = value;
        }
        std::uint8_t flags = 0;
        if (!in.get(flags)) return damaged;
        a.maleAllocated = (flags & 1) != 0;
        a.femaleAllocated = (flags & 2) != 0;
        if (!getEvidence(in, w.evidence[k])) return damaged;
    }
    if (!in.getText(w.productionMatrices) || !in.getText(w.allocationMatrices) || !in.getText(w.service))
        return damaged;
    std::uint8_t present = 0;
    if (!in.get(present)) return damaged;
    if (present) {
        for (int l = 0; l < locusCount; ++l) {
            if (!in.get(value)) return damaged;
            if (w.data) w.data->unitDistances[l] = value;
        }
    }
    if (!in.get(present)) return damaged;
    catalogues = present != 0;
    if (catalogues && (!in.getCatalogue(offspring, locusCount) || !in.getCatalogue(table, locusCount)))
        return damaged;
    if (!in.get(count) || count > SexedOutputFiles::Count) return damaged;
    w.generated.resize(count);
    for (auto& [id, text] : w.generated) {
        if (!in.get(value) || value < 0 || value >= SexedOutputFiles::Count || !in.getText(text))
            return damaged;
        id = static_cast<SexedOutputFiles::Id>(value);
    }
    if (!in.atEnd()) return damaged;
    return {};
}

}  // namespace kivra
