#include "simulation/byte_buffer.h"

#include <algorithm>

namespace kivra {
namespace {

template <typename Row>
int usedLength(const Row& row) {
    int n = static_cast<int>(row.size());
    while (n > 0 && row[n - 1] == 0) --n;
    return n;
}

}  // namespace

void ByteWriter::putTable(const AlleleTable& table, int locusCount) {
    for (int l = 0; l < locusCount; ++l) {
        const int n = usedLength(table[l]);
        put<std::int32_t>(n);
        for (int k = 0; k < n; ++k) put<std::int32_t>(table[l][k]);
    }
}

void ByteWriter::putCatalogue(const AlleleCatalogue& catalogue, int locusCount) {
    for (int l = 0; l < locusCount; ++l) {
        const int n = std::max(usedLength(catalogue.alleleValues[l]), usedLength(catalogue.alleleCounts[l]));
        put<std::int32_t>(n);
        for (int k = 0; k < n; ++k) {
            put<std::int32_t>(catalogue.alleleValues[l][k]);
            put<float>(catalogue.alleleCounts[l][k]);
        }
    }
}

bool ByteReader::getText(std::string& text) {
    std::uint64_t size = 0;
    if (!get(size)) return false;
    if (bytes_.size() - position_ < size) return fail();
    text.assign(bytes_.data() + position_, size);
    position_ += size;
    return true;
}

bool ByteReader::getTable(AlleleTable& table, int locusCount) {
    if (locusCount < 0 || locusCount > MaxLoci) return fail();
    for (auto& row : table) row.fill(0);
    for (int l = 0; l < locusCount; ++l) {
        std::int32_t n = 0;
        if (!get(n)) return false;
        if (n < 0 || n > MaxAllelesPerLocus) return fail();
        for (int k = 0; k < n; ++k) {
            std::int32_t value = 0;
            if (!get(value)) return false;
            table[l][k] = value;
        }
    }
    return true;
}

bool ByteReader::getCatalogue(AlleleCatalogue& catalogue, int locusCount) {
    if (locusCount < 0 || locusCount > MaxLoci) return fail();
    catalogue = AlleleCatalogue{};
    for (int l = 0; l < locusCount; ++l) {
        std::int32_t n = 0;
        if (!get(n)) return false;
        if (n < 0 || n > MaxAllelesPerLocus) return fail();
        for (int k = 0; k < n; ++k) {
            std::int32_t value = 0;
            float count = 0;
            if (!get(value) || !get(count)) return false;
            catalogue.alleleValues[l][k] = value;
            catalogue.alleleCounts[l][k] = count;
        }
    }
    return true;
}

void putEvidence(ByteWriter& out, const AllocationEvidence& e) {
    out.put<std::int32_t>(e.pass);
    out.put<double>(e.lod1);
    out.put<double>(e.lod2);
    out.put<double>(e.delta);
    out.put<std::int32_t>(e.errorLoci);
    out.put<std::int32_t>(e.definedLoci);
    out.put<std::int32_t>(e.errors1);
    out.put<std::int32_t>(e.errors2);
    out.put<std::int32_t>(e.tied1);
    out.put<std::int32_t>(e.tied2);
}

bool getEvidence(ByteReader& in, AllocationEvidence& e) {
    std::int32_t pass = 0, errors = 0, defined = 0, errors1 = 0, errors2 = 0, tied1 = 0, tied2 = 0;
    if (!in.get(pass) || !in.get(e.lod1) || !in.get(e.lod2) || !in.get(e.delta) || !in.get(errors) ||
        !in.get(defined) || !in.get(errors1) || !in.get(errors2) || !in.get(tied1) || !in.get(tied2))
        return false;
    e.tied1 = tied1;
    e.tied2 = tied2;
    e.errors1 = errors1;
    e.errors2 = errors2;
    e.pass = pass;
    e.errorLoci = errors;
    e.definedLoci = defined;
    return true;
}

}  // namespace kivra
