#pragma once

#include <array>
#include <memory>

#include "input/records.h"
#include "model/capacities.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// The parental records of a file, read once for a shape of table (its loci, the loci in use, the
// allele digits and the first slot) and copied into the table of every iteration after that: the
// table is the one appendRecords would give, without reading the text again.
class ParsedRecords {
  public:
    // appendRecords(data, a copy of source from its first record, Parental, slot).
    Status append(ParentageData& data, const RecordSource& source, int& slot);

  private:
    bool fits(const ParentageData& data, int slot) const;

    std::unique_ptr<ParentageData> read_;  // the records at slots [first_, end_)
    std::array<int, MaxLoci> used_{};
    int loci_ = 0, digits_ = 0, first_ = 0, end_ = 0;
};

}  // namespace kivra
