#include "simulation/parsed_records.h"

#include <new>

#include "input/input_errors.h"

namespace kivra {

bool ParsedRecords::fits(const ParentageData& data, int slot) const {
    return read_ && loci_ == data.locusCount && digits_ == data.alleleDigits && first_ == slot &&
           used_ == data.locusUsed;
}

Status ParsedRecords::append(ParentageData& data, const RecordSource& source, int& slot) {
    if (!fits(data, slot)) {
        read_.reset();
        auto read = std::make_unique<ParentageData>();
        read->locusCount = data.locusCount;
        read->locusNames = data.locusNames;
        read->locusUsed = data.locusUsed;
        read->alleleDigits = data.alleleDigits;
        RecordSource records = source;
        records.position = 0;
        int end = slot;
        if (Status st = appendRecords(*read, records, RecordKind::Parental, end); !st) return st;
        read_ = std::move(read);
        loci_ = data.locusCount;
        digits_ = data.alleleDigits;
        used_ = data.locusUsed;
        first_ = slot;
        end_ = end;
    }
    try {
        for (int k = first_; k < end_; ++k) {
            const Individual& record = *read_->individuals[k];
            if (k < static_cast<int>(data.individuals.size()) && data.individuals[k])
                *data.individuals[k] = record;
            else
                data.replaceIndividual(k, std::make_unique<Individual>(record));
        }
    } catch (const std::bad_alloc&) {
        return Status::error(notEnoughMemoryMessage(source.path));
    }
    slot = end_;
    return {};
}

}  // namespace kivra
