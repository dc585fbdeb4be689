#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "allocation/parent_scores.h"
#include "model/parentage_data.h"

namespace kivra {

// The bytes one process of a run sends another: numbers in this machine's layout (the processes of
// a run are one build on one kind of machine), texts and tables with their lengths in front.
class ByteWriter {
  public:
    template <typename T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putText(std::string_view text) {
        put<std::uint64_t>(text.size());
        bytes_.append(text);
    }
    // Each locus's row up to its last non-zero entry.
    void putTable(const AlleleTable& table, int locusCount);
    void putCatalogue(const AlleleCatalogue& catalogue, int locusCount);

    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

// Reads what ByteWriter wrote; every read is checked against the end, and a reader that ran out
// stays failed.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    bool get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (failed_ || bytes_.size() - position_ < sizeof value) return fail();
        std::memcpy(&value, bytes_.data() + position_, sizeof value);
        position_ += sizeof value;
        return true;
    }
    bool getText(std::string& text);
    bool getTable(AlleleTable& table, int locusCount);
    bool getCatalogue(AlleleCatalogue& catalogue, int locusCount);
    bool atEnd() const { return !failed_ && position_ == bytes_.size(); }
    bool failed() const { return failed_; }

  private:
    bool fail() {
        failed_ = true;
        return false;
    }
    std::string_view bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

// The evidence of one allocation, field by field: EvidenceBytes bytes.
inline constexpr std::size_t EvidenceBytes = 7 * sizeof(std::int32_t) + 3 * sizeof(double);
void putEvidence(ByteWriter& out, const AllocationEvidence& e);
bool getEvidence(ByteReader& in, AllocationEvidence& e);

}  // namespace kivra
