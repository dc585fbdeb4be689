#pragma once

#include <array>
#include <string>

#include "input/records.h"
#include "model/parentage_data.h"
#include "model/status.h"
#include "simulation/drawn_genotypes.h"
#include "simulation/parsed_records.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// Loads the parental pool of the sexed simulation from slot 0: the (pseudo)collected males
// (parentEnd after them), the (pseudo)collected females (femaleEnd), then the uncollected males
// (uncollectedEnd) and females (uncollectedFemaleEnd = individualCount) when given; an absent part
// leaves its boundary equal to the one before. Genotypes are split with data.alleleDigits and
// loci not in use get all-zero cells.
Status loadSexedPool(ParentageData& data, RecordSource& males, RecordSource& females,
                     RecordSource* uncollectedMales, RecordSource* uncollectedFemales);

// One part of the pool: the records of a source, or generated parents placed as their drawn values.
// Generated parents that reading their text would refuse are read from the text (made into *text
// when it is still empty), named `path`, so that the message stays the one of their file.
struct SexedPoolPart {
    RecordSource* source = nullptr;
    const DrawnRecords* drawn = nullptr;
    std::string path;
    std::string* text = nullptr;
    ParsedRecords* parsed = nullptr;  // the source's records read once, when given
};

// loadSexedPool over parts: the same table as reading every part's text would give.
Status placeSexedPool(ParentageData& data, const SexedPoolPart& males, const SexedPoolPart& females,
                      const SexedPoolPart* uncollectedMales, const SexedPoolPart* uncollectedFemales);

// Number of records in each part of the loaded pool, in the order MC, FC, MU, FU.
std::array<int, 4> sexedPoolSizes(const ParentageData& data);

// Refuses a class with pseudo-offspring to produce whose male or female pool is empty, naming the
// class and the pool sizes.
Status checkSexedPools(const std::array<int, SexedClassCount>& classCounts,
                       const std::array<int, 4>& poolSizes);

// The class labels of the result files: "MC X FC", "MC X FU", "MU X FC", "MU X FU".
const char* sexedClassLabel(SexedClass c);

}  // namespace kivra
