#include "simulation/nonsexed/nonsexed_iteration_payload.h"

#include "simulation/byte_buffer.h"

namespace kivra {
namespace {

enum Part : std::uint8_t { Ladder = 1, Catalogues = 2, Texts = 4 };

}  // namespace

std::string encodeIterationPayload(std::uint64_t jobNumber, const IterationJob& job,
                                   const IterationResult& result, bool catalogues) {
    const int loci = job.table ? job.table->locusCount : 0;
    std::uint8_t parts = 0;
    if (job.firstOfSet && job.table) parts |= Ladder;
    if (job.lastOfSet && catalogues && job.table) parts |= Catalogues;
    if (job.lastOfSet) parts |= Texts;
    ByteWriter out;
    out.put<std::uint64_t>(jobNumber);
    out.put<std::int32_t>(loci);
    out.put(parts);
    out.put<std::uint64_t>(result.allocations.size());
    for (std::size_t k = 0; k < result.allocations.size(); ++k) {
        const ScoredAllocation& a = result.allocations[k];
        for (int v :
             {a.candidateCount, a.allocated1, a.allocated2, a.true1, a.true2, a.exceeded1, a.exceeded2})
            out.put<std::int32_t>(v);
        putEvidence(out, k < result.evidence.size() ? result.evidence[k] : AllocationEvidence{});
    }
    out.putText(result.traces);
    out.putText(job.productionMatrices);
    out.putText(result.allocationMatrices);
    if (parts & Ladder) out.putTable(job.table->alleleLadder, loci);
    if (parts & Catalogues) {
        static const IterationJob::Catalogues none{};
        const IterationJob::Catalogues& c = job.catalogues ? *job.catalogues : none;
        out.putCatalogue(c.offspring, loci);
        out.putCatalogue(c.table, loci);
    }
    if (parts & Texts) {
        out.putText(job.pseudoCollectedText);
        out.putText(job.uncollectedText);
        out.putText(job.pseudoOffspringText);
    }
    return out.take();
}

Status decodeIterationPayload(std::string_view bytes, std::uint64_t jobNumber, IterationJob& job,
                              IterationResult& result) {
    const Status damaged = Status::error("The result of iteration job " + std::to_string(jobNumber) +
                                         " sent by a worker is damaged");
    ByteReader in(bytes);
    std::uint64_t number = 0, count = 0;
    std::int32_t loci = 0;
    std::uint8_t parts = 0;
    if (!in.get(number) || !in.get(loci) || !in.get(parts) || !in.get(count)) return damaged;
    if (number != jobNumber)
        return Status::error("A worker sent the result of iteration job " + std::to_string(number) +
                             " for job " + std::to_string(jobNumber));
    if (count > bytes.size() / (7 * sizeof(std::int32_t) + EvidenceBytes)) return damaged;
    result.allocations.resize(count);
    result.evidence.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        ScoredAllocation& a = result.allocations[k];
        for (int* v : {&a.candidateCount, &a.allocated1, &a.allocated2, &a.true1, &a.true2, &a.exceeded1,
                       &a.exceeded2}) {
            std::int32_t value = 0;
            if (!in.get(value)) return damaged;
            *v = value;
        }
        if (!getEvidence(in, result.evidence[k])) return damaged;
    }
    if (!in.getText(result.traces) || !in.getText(job.productionMatrices) ||
        !in.getText(result.allocationMatrices))
        return damaged;
    if ((parts & (Ladder | Catalogues)) && (!job.table || job.table->locusCount != loci)) return damaged;
    if ((parts & Ladder) && !in.getTable(job.table->alleleLadder, loci)) return damaged;
    if (parts & Catalogues) {
        job.catalogues = std::make_unique<IterationJob::Catalogues>();
        if (!in.getCatalogue(job.catalogues->offspring, loci) ||
            !in.getCatalogue(job.catalogues->table, loci))
            return damaged;
    }
    if ((parts & Texts) && (!in.getText(job.pseudoCollectedText) || !in.getText(job.uncollectedText) ||
                            !in.getText(job.pseudoOffspringText)))
        return damaged;
    if (!in.atEnd()) return damaged;
    return {};
}

}  // namespace kivra
