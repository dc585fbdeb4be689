/*
 * Compares an offspring's alleles with those of its first candidate pair, locus by locus, and
 * turns each parent's mismatch into a whole number of steps, then into error counts, tolerance
 * flags and an allocation class. Each locus is first given a condition by classifyLocus; the
 * condition decides which parent is measured and against which offspring allele. The work runs on
 * two routes that must give the same numbers: one computes offsets alone when the writer discards
 * its text, the other also formats a tab-separated trace. The trace goes through an unchecked
 * cursor into a buffer sized beforehand, so longer cells or new columns need the room constants
 * raised too. Evaluation leaves the parentage data unchanged; storing the offsets in the parents
 * is a separate, later step.
 */
#include "allocation/pair_evaluation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "alleles/unit_distance.h"
#include "input/genotype_token.h"

namespace kivra {
namespace {

// The nearer of the two alleles counts: x = 120 against 116 and 126 gives min(4, 6) = 4.
int nearestDistance(int x, int a, int b) {
    return std::min(std::abs(x - a), std::abs(x - b));
}

// The trace is written straight into memory that has room for all of it (traceRoom), a cursor
// moving over it with no bounds test per field.
class TraceCursor {
  public:
    // The cursor neither owns the memory nor knows its end; whoever creates it must provide room
    // for everything written, including the spare bytes that padded and cell copy past their text.
    explicit TraceCursor(char* p) : p_(p) {}
    // The length comes from the array type, so the copy has a size known at compile time; N - 1
    // leaves out the terminating zero. It suits literals, not partly filled char arrays, which
    // would be copied whole.
    template <std::size_t N>
    TraceCursor& text(const char (&s)[N]) {
        std::memcpy(p_, s, N - 1);
        p_ += N - 1;
        return *this;
    }
    TraceCursor& text(std::string_view s) {
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
        return *this;
    }
    TraceCursor& tab() {
        *p_++ = '\t';
        return *this;
    }
    TraceCursor& tab(int count) {
        for (int k = 0; k < count; ++k) *p_++ = '\t';
        return *this;
    }
    TraceCursor& endl(int count = 1) {
        for (int k = 0; k < count; ++k) {
            p_[0] = '\r';
            p_[1] = '\n';
            p_ += 2;
        }
        return *this;
    }
    // Single digits skip the general conversion. The result of to_chars needs no error test
    // because IntRoom holds even the longest int, the eleven characters of -2147483648.
    TraceCursor& num(int value) {
        if (value >= 0 && value < 10)
            *p_++ = static_cast<char>('0' + value);
        else
            p_ = std::to_chars(p_, p_ + IntRoom, value).ptr;
        return *this;
    }
    // Zeros in front up to digits characters (as padAllele writes it).
    TraceCursor& padded(int value, int digits) {
        // Value 87 with 3 digits starts at 4 * 87 + 1 in the table and copies "087" plus one
        // character of the next entry. The cursor moves by 3, so the extra character is
        // overwritten by the next write or lies past the end of the text.
        if (value >= 0 && digits > 0 && digits <= 4 && value < PowersOfTen[digits]) {
            // The last digits characters of the value's four: one copy of four (the room holds them).
            std::memcpy(p_, fourDigits() + 4 * value + (4 - digits), 4);
            p_ += digits;
            return *this;
        }
        // Reached with 5 to 9 digits, since a value that fits fewer digits was handled above.
        // Digits are filled from the right, which yields the leading zeros by itself: 1234 in 6
        // digits becomes 001234.
        if (value >= 0 && digits > 0 && digits < 10 && value < PowersOfTen[digits]) {
            for (int k = digits - 1; k >= 0; --k, value /= 10) p_[k] = static_cast<char>('0' + value % 10);
            p_ += digits;
            return *this;
        }
        // The remaining cases: negative values, values wider than the field, and digit counts
        // outside 1 to 9. A value too wide is written whole, so 1234 in 3 digits stays 1234 and
        // the column grows rather than losing a digit.
        char* start = p_;
        p_ = std::to_chars(p_, p_ + IntRoom, value).ptr;
        const int n = static_cast<int>(p_ - start);
        if (n < digits) {
            // The text moves right to make room for the zeros; source and target can overlap,
            // hence memmove. Zeros go before a minus sign too: -5 in 4 digits becomes 00-5.
            std::memmove(start + (digits - n), start, static_cast<std::size_t>(n));
            std::memset(start, '0', static_cast<std::size_t>(digits - n));
            p_ = start + digits;
        }
        return *this;
    }
    // Copies the whole fixed array but advances by the used size, so what follows overwrites the
    // unused tail. The room must hold a full cell even for a short name.
    template <typename Cell>
    TraceCursor& cell(const Cell& c) {
        std::memcpy(p_, c.text, sizeof c.text);
        p_ += c.size;
        return *this;
    }
    char* position() const { return p_; }

    static constexpr std::size_t IntRoom = 11;  // any int in decimal

  private:
    // "0000", "0001" ... "9999" one after the other, and four characters after the last.
    static const char* fourDigits() {
        // Built once, at the first call; initialization of a local static is thread-safe, so
        // threads can share the table without a lock.
        static const auto table = [] {
            std::array<char, 4 * 10000 + 4> t{};
            for (int v = 0; v < 10000; ++v)
                for (int k = 3, x = v; k >= 0; --k, x /= 10) t[4 * v + k] = static_cast<char>('0' + x % 10);
            return t;
        }();
        return table.data();
    }
    // PowersOfTen[d] is the first value that no longer fits in d digits. The callers test digits <
    // 10 or digits <= 4 before indexing, which keeps the index inside the array.
    static constexpr int PowersOfTen[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};

    char* p_;
};

// Room for the cells of one locus after its allele pairs (the longest condition name, relation and
// numbers, and the line ends).
constexpr std::size_t LocusCellsRoom = 160;

// Room for the whole trace of one offspring over `loci` loci with alleles of `digits` digits.
std::size_t traceRoom(int loci, int digits) {
    // Two alleles and the space between them, each allele taking at least IntRoom because padded
    // writes wide or negative values unshortened. A negative digit count is raised to 0 before the
    // cast, which would otherwise make it huge.
    const std::size_t pair =
        2 * std::max<std::size_t>(static_cast<std::size_t>(std::max(digits, 0)), TraceCursor::IntRoom) + 1;
    const std::size_t offsets = 4 + TraceCursor::IntRoom + 2;  // an offset and its spaces, per line
    // With 10 loci and 3 digits, pair is 23 and offsets 17, so a locus takes 3 * 23 + 160 + 2 * 17
    // = 263 characters and the trace 512 + 2630 = 3142. The fixed 512 covers the heading and the
    // closing lines.
    return 512 + static_cast<std::size_t>(loci) * (3 * pair + LocusCellsRoom + 2 * offsets);
}

// Memory for traces, one per thread, kept from trace to trace.
char* traceBuffer(std::size_t room) {
    thread_local std::unique_ptr<char[]> buffer;
    thread_local std::size_t capacity = 0;
    // The buffer grows but does not shrink, and its old contents are lost when it grows. A pointer
    // from an earlier call on the same thread is then dangling, so it must not be kept across
    // calls.
    if (capacity < room) {
        buffer.reset(new char[room]);
        capacity = room;
    }
    return buffer.get();
}

// The names of the conditions, each in a cell of fixed size so that writing one is a copy of known
// length (the trace's room holds a whole cell).
struct ConditionNameCell {
    char text[24] = {};
    std::size_t size = 0;
};
const ConditionNameCell& conditionCell(CompatibilityCondition condition) {
    static const auto cells = [] {
        // Indexed by the numeric value of the condition, so the table depends on cond_RJ_RJ_par2
        // staying near the end of the enumeration: a condition more than one past it would fall
        // back to entry 0.
        std::array<ConditionNameCell, cond_RJ_RJ_par2 + 2> c{};
        for (int k = 0; k < static_cast<int>(c.size()); ++k) {
            const std::string_view name = conditionName(static_cast<CompatibilityCondition>(k));
            // A name longer than the 24 characters of the cell is cut. No terminating zero is
            // added; size alone tells where the name ends.
            c[k].size = std::min(name.size(), sizeof c[k].text);
            std::memcpy(c[k].text, name.data(), c[k].size);
        }
        return c;
    }();
    const int k = static_cast<int>(condition);
    return cells[k >= 0 && k < static_cast<int>(cells.size()) ? k : 0];
}

// "[dm=d]" or "[dm=d,x]".
void writeTie(TraceCursor& out, int distance) {
    out.text("[dm=").num(distance).text("]");
}
void writeTie(TraceCursor& out, int distance, int x) {
    // Here x is the offspring allele shared by the tied pairs; the shorter form is used when no
    // single one is named.
    out.text("[dm=").num(distance).text(",").num(x).text("]");
}
// "[a,b]".
void writeIntPair(TraceCursor& out, int a, int b) {
    out.text("[").num(a).text(",").num(b).text("]");
}

// Nearest allele pair of parent (a, b) to one offspring allele x.
void writeNearestToOne(TraceCursor& out, int x, int a, int b) {
    const int da = std::abs(x - a), db = std::abs(x - b);
    // A tie needs two different parent alleles: x = 120 with parent 118/122 gives [dm=2,120],
    // while parent 118/118 gives the plain pair [118,120].
    if (a != b && da == db) return writeTie(out, da, x);
    writeIntPair(out, da <= db ? a : b, x);
}

// Nearest allele pair of parent (a, b) to either offspring allele r or j.
void writeNearestToBoth(TraceCursor& out, int r, int j, int a, int b) {
    // A parent with two equal alleles is handled apart, because below each of its distances would
    // occur twice and no nearest pair could be unique. With parent allele 122, offspring 120/126
    // gives [122,120] and offspring 120/124 gives [dm=2].
    if (a == b) {
        const int dr = std::abs(r - a), dj = std::abs(j - a);
        if (dr == dj) return writeTie(out, dr);
        return writeIntPair(out, a, dr < dj ? r : j);
    }
    struct Candidate {
        int parent, offspring, distance;
    };
    // The order matters: entries 0 and 1 are against r, entries 2 and 3 against j, and the tie
    // tests below rely on these positions.
    const Candidate c[4] = {
        {a, r, std::abs(r - a)}, {b, r, std::abs(r - b)}, {a, j, std::abs(j - a)}, {b, j, std::abs(j - b)}};
    int m = c[0].distance;
    for (const auto& k : c) m = std::min(m, k.distance);
    int count = 0;
    const Candidate* only = nullptr;
    // The pointer ends on the last candidate at the least distance, so it identifies the nearest
    // pair only when the count is 1.
    for (const auto& k : c)
        if (k.distance == m) {
            ++count;
            only = &k;
        }
    if (count == 1) return writeIntPair(out, only->parent, only->offspring);
    // A tie names an offspring allele when exactly both parent alleles are nearest to that one.
    // Parent 118/122 with r = 120, j = 130 has distances 2, 2, 12, 8 and gives [dm=2,120]; parent
    // 118/132 has 2, 12, 12, 2, a tie across r and j, and gives [dm=2].
    const bool bothOnR = c[0].distance == m && c[1].distance == m && c[2].distance != m && c[3].distance != m;
    const bool bothOnJ = c[2].distance == m && c[3].distance == m && c[0].distance != m && c[1].distance != m;
    if (bothOnR) return writeTie(out, m, r);
    if (bothOnJ) return writeTie(out, m, j);
    writeTie(out, m);
}

// The cells after the condition's name are written by the caller between these two.
void writeConditionCell(TraceCursor& out, CompatibilityCondition condition) {
    out.cell(conditionCell(condition)).text("\t\t");
}
void writeUnitDistanceCell(TraceCursor& out, int unitDistance) {
    out.text("\t/ ").num(unitDistance).text("\t");
}

// For conditions whose cells are constant text apart from the unit distance. The array sizes are
// template parameters so that each literal reaches the cursor with its length known.
template <std::size_t R, std::size_t C, std::size_t O>
void writeFixedCells(TraceCursor& out, CompatibilityCondition condition, const char (&relation)[R],
                     const char (&condensed)[C], int unitDistance, const char (&offset)[O]) {
    writeConditionCell(out, condition);
    out.text(relation).tab(2).text(condensed);
    writeUnitDistanceCell(out, unitDistance);
    out.text(offset);
}

// The distance of the one parent (a, b) that lacks the offspring allele it must have given: against
// both offspring alleles (the RJ_RJ conditions), against J (the RJ_R conditions) or against R.
int oneSidedDistance(bool againstBoth, bool againstJ, int r, int j, int a, int b) {
    // againstBoth takes precedence over againstJ. For r = 120, j = 130 and parent 126/140 the
    // distance is 6 to r and 4 to j, so testing both gives 4.
    if (againstBoth) return std::min(nearestDistance(r, a, b), nearestDistance(j, a, b));
    return nearestDistance(againstJ ? j : r, a, b);
}

// Must choose the offspring allele by the same flags as oneSidedDistance; otherwise the pair shown
// in the trace would not match the distance printed beside it.
void writeOneSidedNearest(TraceCursor& out, bool againstBoth, bool againstJ, int r, int j, int a, int b) {
    if (againstBoth)
        writeNearestToBoth(out, r, j, a, b);
    else
        writeNearestToOne(out, againstJ ? j : r, a, b);
}

// Alleles in digits characters, zeros in front (as padAllele).
void writeAllelePair(TraceCursor& out, const GenotypeCell& cell, int digits) {
    out.padded(cell.allele1, digits).text(" ").padded(cell.allele2, digits);
}

// evaluatePairOffsets without its trace.
PairEvaluation pairOffsetsOnly(const ParentageData& data, const Individual& offspring, int maxOffsetTolerance,
                               PairOffsets& offsets) {
    // Cleared first, so that skipped loci and an offspring without a pair leave zeros rather than
    // values from an earlier evaluation.
    offsets = PairOffsets{};
    if (offspring.candidateCount > 0) {
        const Individual& parent1 = *data.individuals[offspring.candidatePairs[0]];
        const Individual& parent2 = *data.individuals[offspring.candidatePairs[1]];
        // The offsets live in arrays of MaxLoci entries indexed without a check, so locusCount
        // must not exceed MaxLoci.
        for (int l = 0; l < data.locusCount; ++l) {
            const GenotypeCell& o = offspring.genotypes[l];
            const GenotypeCell& a = parent1.genotypes[l];
            const GenotypeCell& b = parent2.genotypes[l];
            // Six undefined alleles (a locus not in use) are cond_complet, with no offset.
            if ((o.allele1 | o.allele2 | a.allele1 | a.allele2 | b.allele1 | b.allele2) == 0) continue;
            const auto condition =
                classifyLocus(o.allele1, o.allele2, a.allele1, a.allele2, b.allele1, b.allele2);
            const LocusOffsets off = locusOffsetValues(condition, o.allele1, o.allele2, a.allele1, a.allele2,
                                                       b.allele1, b.allele2, data.unitDistances[l]);
            offsets.parent1[l] = off.offset1;
            offsets.parent2[l] = off.offset2;
        }
    }
    PairEvaluation result;
    // Any nonzero offset is an error, but the tolerance is exceeded only by a strictly larger one:
    // offsets 0, 1, 3 with tolerance 1 give two errors and the flag, with tolerance 3 two errors
    // and no flag.
    for (int l = 0; l < data.locusCount; ++l) {
        if (offsets.parent1[l] != 0) ++result.errors1;
        if (offsets.parent2[l] != 0) ++result.errors2;
        if (offsets.parent1[l] > maxOffsetTolerance) result.exceeded1 = 1;
        if (offsets.parent2[l] > maxOffsetTolerance) result.exceeded2 = 1;
    }
    return result;
}

}  // namespace

LocusOffsets locusOffsetValues(CompatibilityCondition condition, int r, int j, int p1a, int p1b, int p2a,
                               int p2b, int unitDistance) {
    // The step is a divisor and must not be 0. The integer division drops the remainder, so a
    // distance of 3 with a step of 4 gives offset 0 and is not counted as an error.
    const int step = offsetStep(unitDistance);
    // The distance of parent (a, b) to both offspring alleles, to J or to R (as oneSidedDistance).
    auto oneSided = [&](bool againstBoth, bool againstJ, int a, int b) {
        if (againstBoth) return std::min(nearestDistance(r, a, b), nearestDistance(j, a, b));
        return nearestDistance(againstJ ? j : r, a, b);
    };
    switch (condition) {
        case cond_aucun:
            // With both offspring alleles 0 there is nothing to measure against; without this test
            // the parents' own allele values would be taken as distances.
            if (r == 0 && j == 0) return {};
            return {std::min(nearestDistance(r, p1a, p1b), nearestDistance(j, p1a, p1b)) / step,
                    std::min(nearestDistance(r, p2a, p2b), nearestDistance(j, p2a, p2b)) / step};
        case cond_complet:
        case cond_un_a_chacun:
            return {};
        // The second parent is the one measured, against the offspring allele the first does not
        // account for. For cond_RJ_R_par1 that is j: with j = 130, parent 122/126 and step 2, the
        // distance 4 gives {0, 2}. cond_RR_par1_seul and cond_RJ_J_par1 set neither flag and so
        // measure against r.
        case cond_RR_par1_seul:
        case cond_RJ_R_par1:
        case cond_RJ_J_par1:
        case cond_RJ_RJ_par1:
            return {0, oneSided(condition == cond_RJ_RJ_par1, condition == cond_RJ_R_par1, p2a, p2b) / step};
        // The mirror case: the first parent is measured and the second gets 0.
        case cond_RR_par2_seul:
        case cond_RJ_R_par2:
        case cond_RJ_J_par2:
        case cond_RJ_RJ_par2:
            return {oneSided(condition == cond_RJ_RJ_par2, condition == cond_RJ_R_par2, p1a, p1b) / step, 0};
    }
    // Reached for a condition value outside the listed cases, which counts as no offset.
    return {};
}

namespace {

// Repeats the case analysis of locusOffsetValues while writing the cells, so a change to the
// distances or conditions in one must be made in the other, or results would depend on whether a
// trace is wanted.
LocusOffsets writeLocusCells(TraceCursor& out, CompatibilityCondition condition, int r, int j, int p1a,
                             int p1b, int p2a, int p2b, int unitDistance) {
    const int step = offsetStep(unitDistance);
    LocusOffsets result;
    switch (condition) {
        case cond_aucun: {
            if (r == 0 && j == 0) {
                writeFixedCells(out, condition, "[*,*]", "[*,*]", unitDistance, "[*,*]");
                break;
            }
            const int d1 = std::min(nearestDistance(r, p1a, p1b), nearestDistance(j, p1a, p1b));
            const int d2 = std::min(nearestDistance(r, p2a, p2b), nearestDistance(j, p2a, p2b));
            // Raw distances appear in the tie and condensed cells, divided ones in the offset
            // cell: distances 4 and 6 with step 2 are written as [[dm=4],[dm=6]], then [4,6], and
            // end in [2,3].
            result = {d1 / step, d2 / step};
            writeConditionCell(out, condition);
            out.text("[");
            writeTie(out, d1);
            out.text(",");
            writeTie(out, d2);
            out.text("]").tab(2);
            writeIntPair(out, d1, d2);
            writeUnitDistanceCell(out, unitDistance);
            writeIntPair(out, result.offset1, result.offset2);
            break;
        }
        case cond_complet:
            writeFixedCells(out, condition, "[[],[]]", "[0,0]", unitDistance, "[0,0]");
            break;
        // The # marks stand where no distance is computed; the offsets are 0, as in
        // locusOffsetValues.
        case cond_un_a_chacun:
            writeFixedCells(out, condition, "[['#'],['#']]", "[#,#]", unitDistance, "[0,0]");
            break;
        case cond_RR_par1_seul:
        case cond_RJ_R_par1:
        case cond_RJ_J_par1:
        case cond_RJ_RJ_par1: {
            const bool againstBoth = condition == cond_RJ_RJ_par1, againstJ = condition == cond_RJ_R_par1;
            const int distance = oneSidedDistance(againstBoth, againstJ, r, j, p2a, p2b);
            result.offset2 = distance / step;
            // The cursor moves only forward, so the columns must be written in heading order:
            // condition, nearest alleles, condensed distances, unit distance, offset. Empty
            // brackets hold the place of the parent that is not measured.
            writeConditionCell(out, condition);
            out.text("[[],");
            writeOneSidedNearest(out, againstBoth, againstJ, r, j, p2a, p2b);
            out.text("]").tab(2);
            writeIntPair(out, 0, distance);
            writeUnitDistanceCell(out, unitDistance);
            writeIntPair(out, 0, result.offset2);
            break;
        }
        case cond_RR_par2_seul:
        case cond_RJ_R_par2:
        case cond_RJ_J_par2:
        case cond_RJ_RJ_par2: {
            const bool againstBoth = condition == cond_RJ_RJ_par2, againstJ = condition == cond_RJ_R_par2;
            const int distance = oneSidedDistance(againstBoth, againstJ, r, j, p1a, p1b);
            result.offset1 = distance / step;
            writeConditionCell(out, condition);
            out.text("[");
            writeOneSidedNearest(out, againstBoth, againstJ, r, j, p1a, p1b);
            out.text(",[]]").tab(2);
            writeIntPair(out, distance, 0);
            writeUnitDistanceCell(out, unitDistance);
            writeIntPair(out, result.offset1, 0);
            break;
        }
    }
    return result;
}

}  // namespace

LocusOffsets locusOffsets(TextWriter& out, CompatibilityCondition condition, int r, int j, int p1a, int p1b,
                          int p2a, int p2b, int unitDistance) {
    // A writer that discards its text gets the same offsets without any formatting.
    if (out.discards()) return locusOffsetValues(condition, r, j, p1a, p1b, p2a, p2b, unitDistance);
    // Sized by the constant that traceRoom also uses per locus, so the longest set of cells has to
    // fit in LocusCellsRoom, including the full copy of the name cell.
    char buffer[LocusCellsRoom];
    TraceCursor cursor(buffer);
    const LocusOffsets result = writeLocusCells(cursor, condition, r, j, p1a, p1b, p2a, p2b, unitDistance);
    out.text(std::string_view(buffer, static_cast<std::size_t>(cursor.position() - buffer)));
    return result;
}

PairEvaluation evaluatePair(TextWriter& out, ParentageData& data, const Individual& offspring,
                            int maxOffsetTolerance, int tokenLength, ParentLabels labels) {
    PairOffsets offsets;
    // The evaluation reads the data as const; the parents change only in the store that follows,
    // which needs the offsets already filled in.
    const PairEvaluation result =
        evaluatePairOffsets(out, data, offspring, maxOffsetTolerance, tokenLength, labels, offsets);
    storePairOffsets(data, offspring, offsets);
    return result;
}

// Overwrites what an earlier offspring stored in the same parents, so the last call wins. The two
// roles use separate vectors, which keeps them apart even if one individual holds both.
void storePairOffsets(ParentageData& data, const Individual& offspring, const PairOffsets& offsets) {
    if (offspring.candidateCount == 0) return;
    Individual& parent1 = data.at(offspring.candidatePairs[0]);
    Individual& parent2 = data.at(offspring.candidatePairs[1]);
    const auto loci = static_cast<std::size_t>(std::max(data.locusCount, 0));
    // The vectors are only ever lengthened; entries beyond locusCount in a longer one keep their
    // values.
    if (parent1.offsetsAsParent1.size() < loci) parent1.offsetsAsParent1.resize(loci, 0);
    if (parent2.offsetsAsParent2.size() < loci) parent2.offsetsAsParent2.resize(loci, 0);
    for (int l = 0; l < data.locusCount; ++l) {
        parent1.offsetsAsParent1[l] = offsets.parent1[l];
        parent2.offsetsAsParent2[l] = offsets.parent2[l];
    }
}

PairEvaluation evaluatePairOffsets(TextWriter& out, const ParentageData& data, const Individual& offspring,
                                   int maxOffsetTolerance, int tokenLength, ParentLabels labels,
                                   PairOffsets& offsets) {
    if (out.discards()) return pairOffsetsOnly(data, offspring, maxOffsetTolerance, offsets);
    // A token holds two alleles, so each takes half of it: length 6 means 3 digits.
    const int digits = tokenLength / 2;
    // The buffer is shared by all evaluations on this thread, so nothing called before the final
    // out.text may start another traced evaluation.
    char* const buffer = traceBuffer(traceRoom(data.locusCount, digits));
    TraceCursor trace(buffer);
    const bool male = labels == ParentLabels::MaleFemale;
    if (male)
        trace.text(
            "Rejeton     \tMale\tFemale\t\tCondition\t\tParent -> Rejeton\t\tCondens\xE9\t/ Dist_unit\t"
            "Offset\r\n\r\n");
    else
        trace.text(
            "Rejeton     \tParent1\tParent2\t\tCondition\t\tParent -> Rejeton\t\tCondens\xE9\t/ Dist_unit\t"
            "Offset\r\n\r\n");

    // The parent pointers stay null without a pair; the loop leaves each locus before using them.
    const bool hasPair = offspring.candidateCount > 0;
    const Individual* parent1 = hasPair ? data.individuals[offspring.candidatePairs[0]].get() : nullptr;
    const Individual* parent2 = hasPair ? data.individuals[offspring.candidatePairs[1]].get() : nullptr;
    offsets = PairOffsets{};
    std::array<int, MaxLoci>& offsets1 = offsets.parent1;
    std::array<int, MaxLoci>& offsets2 = offsets.parent2;
    for (int l = 0; l < data.locusCount; ++l) {
        const GenotypeCell& o = offspring.genotypes[l];
        writeAllelePair(trace, o, digits);
        trace.tab();
        // The locus still gets its row, with stars for the parents, and its offsets remain 0.
        if (!hasPair) {
            trace.text("   *   ").tab(2).text("   *   ").endl(3);
            continue;
        }
        const GenotypeCell& a = parent1->genotypes[l];
        const GenotypeCell& b = parent2->genotypes[l];
        writeAllelePair(trace, a, digits);
        trace.text("\t");
        writeAllelePair(trace, b, digits);
        trace.text("\t\t");
        // A locus with six zero alleles is not skipped here, unlike on the route without a trace,
        // because it needs its row of cells.
        const auto condition =
            classifyLocus(o.allele1, o.allele2, a.allele1, a.allele2, b.allele1, b.allele2);
        const LocusOffsets off = writeLocusCells(trace, condition, o.allele1, o.allele2, a.allele1, a.allele2,
                                                 b.allele1, b.allele2, data.unitDistances[l]);
        offsets1[l] = off.offset1;
        offsets2[l] = off.offset2;
        trace.text("\r\n\r\n");
    }

    PairEvaluation result;
    // Counts errors and sets the flag while writing the line, by the same tests as
    // pairOffsetsOnly; the two must stay in step.
    auto writeOffsets = [&](const char* label, const std::array<int, MaxLoci>& offsets, int& errors,
                            int& exceeded) {
        trace.text(label).tab(2).text("[  ");
        for (int l = 0; l < data.locusCount; ++l) {
            trace.num(offsets[l]).text("  ");
            if (offsets[l] != 0) ++errors;
            if (offsets[l] > maxOffsetTolerance) exceeded = 1;
        }
        trace.text("]").endl();
    };
    writeOffsets("Offsets Parent_1 :", offsets1, result.errors1, result.exceeded1);
    writeOffsets("Offsets Parent_2 :", offsets2, result.errors2, result.exceeded2);
    // \xE9 is a single Latin-1 byte, not UTF-8. A hex escape takes in every hex digit after it, so
    // a letter from a to f directly behind it would change the character.
    trace.text("Offset maximum tol\xE9r\xE9 : ").num(maxOffsetTolerance).endl();
    trace.text(result.exceeded1 ? "offset_par1_depasse = Oui" : "offset_par1_depasse = Non").endl();
    trace.text(result.exceeded2 ? "offset_par2_depasse = Oui" : "offset_par2_depasse = Non").endl(6);
    out.text(std::string_view(buffer, static_cast<std::size_t>(trace.position() - buffer)));
    return result;
}

AllocationClass allocationClass(int candidateCount, int exceeded1, int exceeded2) {
    // Tested first because an offspring without a pair normally has both flags at 0 and would
    // otherwise be classed as TwoCollected.
    if (candidateCount == 0) return AllocationClass::TwoUncollected;
    if (!exceeded1 && !exceeded2) return AllocationClass::TwoCollected;
    if (exceeded1 && exceeded2) return AllocationClass::TwoUncollected;
    // Exactly one flag is set here; the class does not tell which parent it was.
    return AllocationClass::CollectedUncollected;
}

const char* allocationClassLabel(AllocationClass c) {
    switch (c) {
        case AllocationClass::TwoCollected:
            return "2 C";
        case AllocationClass::CollectedUncollected:
            return "C + UC";
        case AllocationClass::TwoUncollected:
            return "2 UC";
    }
    // Covers a value outside the enumerators, so the caller gets an empty text and not a null
    // pointer.
    return "";
}

SexedAllocationClass sexedAllocationClass(int candidateCount, int exceededMale, int exceededFemale) {
    // The case of both flags has to come before the single ones, or it would end as UCMCF.
    if (candidateCount == 0 || (exceededMale && exceededFemale)) return SexedAllocationClass::UCMUCF;
    if (exceededMale) return SexedAllocationClass::UCMCF;
    if (exceededFemale) return SexedAllocationClass::CMUCF;
    return SexedAllocationClass::CMCF;
}

const char* sexedAllocationClassLabel(SexedAllocationClass c) {
    switch (c) {
        case SexedAllocationClass::CMCF:
            return "CM + CF";
        case SexedAllocationClass::CMUCF:
            return "CM + UCF";
        case SexedAllocationClass::UCMCF:
            return "UCM + CF";
        case SexedAllocationClass::UCMUCF:
            return "UCM + UCF";
    }
    return "";
}

}  // namespace kivra
