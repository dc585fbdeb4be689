#include "allocation/pair_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_passes.h"
#include "allocation/transmission_matrices.h"
#include "support/allele_rows.h"

namespace kivra {
namespace {

// A record: identifier and one genotype token per locus, two three-digit alleles (100104 is
// 100/104, 0 is 0/0). An identifier starting with '*' is a group separator (all cells 0/0).
struct Record {
    // Only the first character decides whether this is a separator; the rest of the text matters
    // to the test for equal identifiers.
    std::string id;
    // Needs one token per locus in every record of a run, since the locus count is taken from the
    // first offspring alone.
    std::vector<int> tokens;
};

// Carries a zero token for each locus so that its row in the table is as wide as that of a real
// record.
Record separator(int loci) {
    return {"*", std::vector<int>(loci, 0)};
}

// Group boundaries of one parental file: 0, the position of every separator, the record count.
std::vector<Group> groupsOf(const std::vector<Record>& file, int firstSlot) {
    // Groups are half-open and a separator becomes the first slot of the group it opens. Five
    // records with a separator at position 2 give bounds 0, 2, 5 and so the groups [0,2) and
    // [2,5); the search itself has to pass over slot 2. A separator at position 0 gives an empty
    // first group.
    std::vector<int> bounds = {0};
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file[i].id[0] == '*') bounds.push_back(static_cast<int>(i));
    bounds.push_back(static_cast<int>(file.size()));
    std::vector<Group> groups;
    for (std::size_t g = 0; g + 1 < bounds.size(); ++g)
        groups.push_back({firstSlot + bounds[g], firstSlot + bounds[g + 1]});
    return groups;
}

// A loaded run: parents (sexed: males) from slot 0, females from parentEnd, then the offspring;
// catalogue, unit distances and matrices built as an engine builds them.
struct LoadedRun {
    // Held by pointer, so the data stays at one address when the run is moved. A const LoadedRun
    // still gives access to modifiable data, which computeTransmissions and the position tests
    // use.
    std::unique_ptr<ParentageData> data = std::make_unique<ParentageData>();
    bool sexed = false;
    std::vector<Group> groups;        // non-sexed groups, or male groups
    std::vector<Group> femaleGroups;  // as slots of the individuals table

    // Takes the number of an offspring within its own file, from 0, and not a slot. The offspring
    // begin where the females end.
    int offspringSlot(int k) const { return data->femaleEnd + k; }
    int offspringCount() const { return data->offspringEnd - data->femaleEnd; }
};

// Needs at least one offspring, as at(0) throws on an empty list. An empty used list means that
// all loci are in use; to switch all of them off, a list of zeros must be passed. In a non-sexed
// run females is empty, so parentEnd and femaleEnd are the same slot.
LoadedRun load(const std::vector<Record>& parents, const std::vector<Record>& females,
               const std::vector<Record>& offspring, std::vector<int> used = {},
               ErrorModel model = ErrorModel::noError(), bool sexed = false) {
    LoadedRun run;
    run.sexed = sexed;
    ParentageData& d = *run.data;
    d.locusCount = static_cast<int>(offspring.at(0).tokens.size());
    if (used.empty()) used.assign(d.locusCount, 1);
    for (int l = 0; l < d.locusCount; ++l) {
        d.locusUsed[l] = used[l];
        d.locusNames[l] = "L" + std::to_string(l + 1);
    }
    int slot = 0;
    // Appends one record at the next slot. The slot counter runs on across the three files, which
    // is why the end markers are read from it between the loops below.
    auto add = [&](const Record& r) {
        auto ind = std::make_unique<Individual>();
        ind->id = r.id;
        for (int token : r.tokens) {
            GenotypeCell cell;
            // Division and remainder split the token even when the first allele has two digits:
            // 98102 gives 98 and 102. A zero token gives 0/0.
            cell.allele1 = token / 1000;
            cell.allele2 = token % 1000;
            ind->genotypes.push_back(cell);
        }
        d.replaceIndividual(slot++, std::move(ind));
    };
    for (const auto& r : parents) add(r);
    d.parentEnd = slot;
    for (const auto& r : females) add(r);
    d.femaleEnd = slot;
    for (const auto& r : offspring) add(r);
    d.offspringEnd = d.individualCount = slot;
    run.groups = groupsOf(parents, 0);
    // Female groups are shifted by the number of parents, so both lists hold table slots. With two
    // males, the first female is slot 2 and her pair with the first male reads (0,2).
    if (sexed) run.femaleGroups = groupsOf(females, d.parentEnd);

    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a run.
    EXPECT_TRUE(buildCatalogue(d).ok());
    // Sorting must come before the positions are assigned: a position is an index into the allele
    // row, and reordering the row afterwards would make it point to another allele.
    sortCatalogue(d);
    EXPECT_TRUE(assignPositions(d, d.catalogue.alleleValues).ok());
    for (int l = 0; l < d.locusCount; ++l) d.unitDistances[l] = unitDistanceOf(d.catalogue.alleleValues[l]);
    buildLocusModels(d, d.catalogue.alleleValues, model);
    return run;
}

// The scratch comes from the caller so that tests can reuse one over many offspring and show that
// nothing left from an earlier search affects the next.
PairSearchResult fastSearch(const LoadedRun& run, int k, PairSearchScratch& scratch) {
    const Individual& o = run.data->at(run.offspringSlot(k));
    return run.sexed ? searchPairsSexed(*run.data, o, run.groups, run.femaleGroups, scratch)
                     : searchPairsNonSexed(*run.data, o, run.groups, scratch);
}

// Takes the same offspring and groups as the fast search and leaves the identifier test at its
// default too, so the two results can be compared directly.
PairSearchResult fullSearch(const LoadedRun& run, int k) {
    const Individual& o = run.data->at(run.offspringSlot(k));
    return run.sexed ? fullScanSexed(*run.data, o, run.groups, run.femaleGroups)
                     : fullScanNonSexed(*run.data, o, run.groups);
}

// "(0,1) (0,2) +" : the stored pairs in order, "+" when tooManyPairs is set, "none" without pair.
std::string describe(const PairSearchResult& r) {
    // The pairs lie flat in candidatePairs, and candidateCount counts entries, not pairs: two
    // pairs give a count of 4, read in steps of 2.
    std::ostringstream s;
    for (int k = 0; k < r.candidateCount; k += 2)
        s << (k ? " " : "") << "(" << r.candidatePairs[k] << "," << r.candidatePairs[k + 1] << ")";
    if (r.candidateCount == 0) s << "none";
    if (r.tooManyPairs) s << " +";
    // Entries past the count must be zero. A leftover shows up in the text and makes the
    // comparison fail, even if the valid pairs are right.
    for (int k = r.candidateCount; k < 2 * MaxCandidatePairs; ++k)
        if (r.candidatePairs[k] != 0) s << " [stale entry " << k << "]";
    return s.str();
}

// Both the fast search and the full scan give the expected candidates for offspring k.
void expectCandidates(const LoadedRun& run, int k, const std::string& expected) {
    PairSearchScratch scratch;
    EXPECT_EQ(describe(fastSearch(run, k, scratch)), expected) << "fast search, offspring " << k;
    EXPECT_EQ(describe(fullSearch(run, k)), expected) << "full scan, offspring " << k;
}

// The fast search of offspring k gives what the full scan gives: the candidates in order, the
// sixth-tie flag, the best likelihood and the best other pair's. Returns the full scan's result in
// `full`; call through ASSERT_NO_FATAL_FAILURE so the first difference ends the test.
void expectSearchEqualsFullScan(const LoadedRun& run, int k, PairSearchScratch& scratch,
                                bool duplicatePairTest, bool trackRunnerUp, const std::string& where,
                                PairSearchResult& full) {
    const ParentageData& d = *run.data;
    const Individual& o = d.at(run.offspringSlot(k));
    const PairSearchResult fast =
        run.sexed
            ? searchPairsSexed(d, o, run.groups, run.femaleGroups, scratch, duplicatePairTest, trackRunnerUp)
            : searchPairsNonSexed(d, o, run.groups, scratch, duplicatePairTest, trackRunnerUp);
    full = run.sexed ? fullScanSexed(d, o, run.groups, run.femaleGroups, duplicatePairTest, trackRunnerUp)
                     : fullScanNonSexed(d, o, run.groups, duplicatePairTest, trackRunnerUp);
    ASSERT_EQ(describe(fast), describe(full)) << where;
    ASSERT_EQ(fast.bestLikelihood, full.bestLikelihood) << where;
    ASSERT_EQ(fast.runnerUp, full.runnerUp) << where;
}

TEST(ComputeTransmissions, SumsOfEachParent) {
    // L1: offspring 100/104; L2: offspring undefined.
    LoadedRun run = load({{"A", {100100, 100102}}, {"B", {104108, 102102}}, {"C", {98102, 100100}}}, {},
                         {{"O", {100104, 0}}});
    computeTransmissions(*run.data, run.data->at(run.offspringSlot(0)), 0, run.data->parentEnd);
    const std::vector<std::pair<double, double>> expected = {{2, 0}, {0, 1}, {0, 0}};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(run.data->transmission(p, 0).first, expected[p].first) << p;
        EXPECT_EQ(run.data->transmission(p, 0).second, expected[p].second) << p;
        EXPECT_EQ(run.data->transmission(p, 1).first, 1.0);
        EXPECT_EQ(run.data->transmission(p, 1).second, 0.5);
    }
}

// Pairs are met by first parent and then by second, so (0,5) comes before (1,2). At most five tied
// pairs are kept, in that order; a further tie sets the flag, and a strictly better pair clears
// both the list and the flag.
TEST(SearchPairs, CandidatesTiesAndTheFivePairLimit) {
    struct Case {
        const char* name;
        std::vector<Record> parents;
        std::vector<int> offspring;
        std::string expected;
    };
    // A parent with both offspring alleles at both loci. Two of them score 1 x 1 + 1 x 1 = 2 at
    // each locus, which is 4 in all, and one of them with X or Y also scores 4.
    const auto z = [](const char* id) { return Record{id, {100104, 200204}}; };
    // An offspring token of 0 makes all pairs tie at 1, so the number of parents sets the number
    // of ties: four parents give six pairs, one over the limit, and five give ten. The single
    // record carries both alleles but may not be paired with itself.
    const std::vector<Case> cases = {
        {"single compatible pair", {{"A", {100100}}, {"B", {104108}}, {"C", {98102}}}, {100104}, "(0,1)"},
        {"two equal pairs in search order",
         {{"A", {100100}}, {"B", {104104}}, {"C", {100100}}},
         {100104},
         "(0,1) (1,2)"},
        {"no compatible pair", {{"A", {100100}}, {"B", {100102}}}, {104104}, "none"},
        {"a single record", {{"A", {100104}}}, {100104}, "none"},
        {"exactly five equal pairs",
         {{"A", {100100}},
          {"B", {104104}},
          {"C", {104104}},
          {"D", {104104}},
          {"E", {104104}},
          {"F", {104104}}},
         {100104},
         "(0,1) (0,2) (0,3) (0,4) (0,5)"},
        {"sixth equal pair sets the flag",
         {{"A", {100100}}, {"B", {100100}}, {"C", {100100}}, {"D", {100100}}},
         {0},
         "(0,1) (0,2) (0,3) (1,2) (1,3) +"},
        {"later ties keep the first five",
         {{"A", {100100}}, {"B", {100100}}, {"C", {100100}}, {"D", {100100}}, {"E", {100100}}},
         {0},
         "(0,1) (0,2) (0,3) (0,4) (1,2) +"},
        // Row 0 meets six ties of likelihood 8 (with B..G), then the better pair (A, H) of 16.
        {"a better pair after the sixth tie in the same row",
         {{"A", {100100, 200200}},
          {"B", {104104, 200204}},
          {"C", {104104, 200204}},
          {"D", {104104, 200204}},
          {"E", {104104, 200204}},
          {"F", {104104, 200204}},
          {"G", {104104, 200204}},
          {"H", {104104, 204204}}},
         {100104, 200204},
         "(0,7)"},
        // Six ties of 4 in the first rows, then the strictly better (X, Y) of 16 in a later row.
        {"a better pair in a later row clears the flag",
         {z("Z1"), z("Z2"), z("Z3"), z("Z4"), {"X", {100100, 200200}}, {"Y", {104104, 204204}}},
         {100104, 200204},
         "(4,5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCandidates(load(c.parents, {}, {{"O", c.offspring}}), 0, c.expected);
    }
}

// With all loci switched off the product has no factors and stays at 1, which still counts as a
// possible pair. Four parents thus give six tied pairs, five stored and the flag set.
TEST(SearchPairs, NoLocusInUseMakesEveryPairEqual) {
    LoadedRun run =
        load({{"A", {0, 0}}, {"B", {0, 0}}, {"C", {0, 0}}, {"D", {0, 0}}}, {}, {{"O", {0, 0}}}, {0, 0});
    expectCandidates(run, 0, "(0,1) (0,2) (0,3) (1,2) (1,3) +");
    PairSearchScratch scratch;
    EXPECT_EQ(fastSearch(run, 0, scratch).bestLikelihood, 1.0);
}

// At L1 the sums (2, 0) and (0, 1) give 2 x 1 + 0 x 0 = 2. At L2 they are (1, 1) and (2, 2),
// giving 1 x 2 + 1 x 2 = 4. The product 8 is exact in a double, so plain equality can be used.
TEST(SearchPairs, BestLikelihoodIsTheProductOfTheFactors) {
    // Factors 2 (L1) and 4 (L2, homozygous offspring) under "No Error"; L3 undefined gives 1.
    LoadedRun run = load({{"A", {100100, 120122, 150150}}, {"B", {104108, 120120, 152152}}}, {},
                         {{"O", {100104, 120120, 0}}});
    PairSearchScratch scratch;
    EXPECT_EQ(fastSearch(run, 0, scratch).bestLikelihood, 8.0);
    EXPECT_EQ(fullSearch(run, 0).bestLikelihood, 8.0);
}

// A tied pair made of the same two identifiers as a stored one is dropped. Without sexes the order
// does not matter, so B with A repeats A with B; with sexes, male is compared with male and female
// with female only.
TEST(SearchPairs, SamePairTest) {
    struct Case {
        const char* name;
        std::vector<Record> parents;
        std::vector<Record> females;  // empty: non-sexed
        std::string expected;
    };
    // In the second case ten pairs tie, but the five formed with the last record repeat the
    // identifiers of the first five, so the flag stays clear. In the crossed sexed case (0,2) is A
    // with B and (1,3) is B with A, and both are kept. The long identifiers differ in their
    // eleventh character, so a comparison cut at ten would lose a pair.
    const std::vector<Case> cases = {
        {"a record listed twice, crossed order",
         {{"A", {100100}}, {"B", {104104}}, {"A", {100100}}},
         {},
         "(0,1)"},
        {"duplicates do not count towards the limit",
         {{"A", {100100}},
          {"B", {104104}},
          {"C", {104104}},
          {"D", {104104}},
          {"E", {104104}},
          {"F", {104104}},
          {"A", {100100}}},
         {},
         "(0,1) (0,2) (0,3) (0,4) (0,5)"},
        {"identifiers sharing their first ten characters",
         {{"P", {104104}}, {"SampleName1", {100100}}, {"SampleName2", {100100}}},
         {},
         "(0,1) (0,2)"},
        {"sexed: the same male listed twice", {{"A", {100100}}, {"A", {100100}}}, {{"F", {104104}}}, "(0,2)"},
        {"sexed: no crossed comparison",
         {{"A", {100100}}, {"B", {100100}}},
         {{"B", {104104}}, {"A", {104104}}},
         "(0,2) (0,3) (1,2) (1,3)"},
        {"sexed: long identifiers",
         {{"SampleName1", {100100}}, {"SampleName2", {100100}}},
         {{"SampleNameF", {104104}}},
         "(0,2) (1,2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sexes are told apart only when the case lists females; an empty list selects the
        // non-sexed search.
        const bool sexed = !c.females.empty();
        expectCandidates(load(c.parents, c.females, {{"O", {100104}}}, {}, ErrorModel::noError(), sexed), 0,
                         c.expected);
    }
}

// The simulations search one group over the whole (pseudo)collected range without the identifier
// test: every generated parent is named "unnamed", so tied pairs must all be kept.
TEST(SearchPairs, SimulationRulesKeepTiedPairsOfEqualIdentifiers) {
    struct Case {
        const char* name;
        std::vector<Record> parents;
        std::vector<Record> females;  // empty: non-sexed
        int offspring;
        std::string allocation;  // groups of the file, identifier test
        std::string simulation;
    };
    const auto u = [](int token) { return Record{"unnamed", {token}}; };
    // In the separator case the file gives the groups [0,1) and [1,3), each with a single real
    // parent, hence no pair. As one group over [0,3) the same records give (0,2), with the
    // separator in between passed over.
    const std::vector<Case> cases = {
        {"two tied pairs", {u(100100), u(104104), u(100100)}, {}, 100104, "(0,1)", "(0,1) (1,2)"},
        {"six tied pairs",
         {u(100100), u(100100), u(100100), u(100100)},
         {},
         0,
         "(0,1)",
         "(0,1) (0,2) (0,3) (1,2) (1,3) +"},
        {"a separator is one parent of no pair, not a group",
         {u(100102), separator(1), u(100102)},
         {},
         100100,
         "none",
         "(0,2)"},
        {"sexed: two tied males", {u(100100), u(100100)}, {u(104104)}, 100104, "(0,2)", "(0,2) (1,2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sexed = !c.females.empty();
        LoadedRun run = load(c.parents, c.females, {{"O", {c.offspring}}}, {}, ErrorModel::noError(), sexed);
        expectCandidates(run, 0, c.allocation);

        ParentageData& d = *run.data;
        // The layout supplies its own groups, so those derived from separators in load play no
        // part from here on.
        const PairLayout layout = simulationLayout(d, sexed, d.femaleEnd, d.offspringEnd);
        PairSearchScratch scratch;
        // A reference into the table, not a copy: the allocation further down writes its result
        // into this same individual, where it is then read.
        const Individual& o = d.at(run.offspringSlot(0));
        // The final false turns the identifier test off. It defaults to on, which is what
        // expectCandidates relied on above.
        const PairSearchResult fast =
            sexed ? searchPairsSexed(d, o, layout.groups, layout.femaleGroups, scratch, false)
                  : searchPairsNonSexed(d, o, layout.groups, scratch, false);
        const PairSearchResult full = sexed ? fullScanSexed(d, o, layout.groups, layout.femaleGroups, false)
                                            : fullScanNonSexed(d, o, layout.groups, false);
        EXPECT_EQ(describe(fast), c.simulation) << "fast search";
        EXPECT_EQ(describe(full), c.simulation) << "full scan";

        allocateTwoPasses(d, layout, d.catalogue.alleleValues, nullptr, 1);
        // Copies the stored fields into a result object so that describe can render them like a
        // search result, including its check for leftover entries.
        PairSearchResult stored;
        stored.candidateCount = o.candidateCount;
        stored.candidatePairs = o.candidatePairs;
        stored.tooManyPairs = o.tooManyPairs;
        EXPECT_EQ(describe(stored), c.simulation) << "two-pass allocation";
    }
}

// The rows the matrices are built on are a parameter: here the simulation's ladder (sizes in unit
// steps, 104 and 106 missing from the records). Positions written over the catalogue first and then
// rewritten over the ladder, with the same record count, must be the ones the search reads.
TEST(TwoPassAllocation, OverTheRowsGivenWithTheLastPositionsWritten) {
    LoadedRun run = load({{"A", {100100}}, {"B", {102108}}, {"C", {98102}}}, {}, {{"O", {100108}}});
    ParentageData& d = *run.data;
    AlleleTable ladder{};
    ladder[0] = test::rowOf({96, 98, 100, 102, 104, 106, 108, 110, 112});
    // Replaces the positions that load wrote over the catalogue. It must come before the
    // allocation, which is handed the same ladder.
    ASSERT_TRUE(assignPositions(d, ladder, "allele ladder").ok());
    EXPECT_EQ(d.cell(1, 0).index2, 6);

    std::ostringstream printed;
    TextWriter matrices(printed);
    const PairLayout layout = simulationLayout(d, false, d.femaleEnd, d.offspringEnd);
    allocateTwoPasses(d, layout, ladder, &matrices, 1);
    const Individual& o = d.at(run.offspringSlot(0));
    // Two entries are one pair. A gives 100 and B gives 108; C has neither allele of the
    // offspring.
    ASSERT_EQ(o.candidateCount, 2);
    EXPECT_EQ(o.candidatePairs[0], 0);
    EXPECT_EQ(o.candidatePairs[1], 1);
    // load built this matrix over the four catalogue alleles, so a count of 9 shows that the
    // allocation rebuilt it over the ladder.
    EXPECT_EQ(d.locusModels[0]->alleleCount, 9);
    const std::string text = printed.str();
    // The inner find locates the first line end and the outer one the next, so the text compared
    // is the heading and the first matrix row without its line end. The row holds nine values that
    // add up to one: 0.98 + 8 x 0.0025.
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2)),
              "LOCUS L1  (Di)\r\n0.98\t0.0025\t0.0025\t0.0025\t0.0025\t0.0025\t0.0025\t0.0025\t0.0025\t");
}

// A record loaded after the positions were written has none yet: the search reads it as position 0
// and never past the store.
TEST(AssignPositions, ARecordLoadedAfterwardsReadsAsPositionZero) {
    LoadedRun run = load({{"A", {100100}}, {"B", {104104}}}, {}, {{"O", {100104}}});
    ParentageData& d = *run.data;
    // A copy of B under another identifier, so its own genotype is 104/104. Read through its real
    // alleles it would give the sums (0, 2); position 0 gives (2, 0) instead, which the last two
    // checks tell apart.
    auto late = std::make_unique<Individual>(d.at(1));
    late->id = "C";
    d.replaceIndividual(3, std::move(late));
    d.individualCount = 4;
    PairSearchScratch scratch;
    const PairSearchResult r = searchPairsNonSexed(d, d.at(2), {{0, 2}, {3, 4}}, scratch);
    EXPECT_EQ(describe(r), "(0,1)");
    // Covers all four slots so that index 3 of each row belongs to the late record; the first
    // index is the locus.
    computeTransmissions(d, d.at(2), 0, 4, scratch.sums);
    EXPECT_EQ(scratch.sums.row1(0)[3], 2.0) << "position 0 is allele 100 of the catalogue";
    EXPECT_EQ(scratch.sums.row2(0)[3], 0.0);
}

// The message joins the allele, the locus name given by load and the label passed by the caller.
// After the failed call the same run can be assigned again over a complete row, where 104 is the
// fourth entry and so has position 3.
TEST(AssignPositions, AnAlleleNotOnItsRowIsAnError) {
    LoadedRun run = load({{"A", {100104}}, {"B", {102102}}}, {}, {{"O", {100102}}});
    AlleleTable rows{};
    rows[0] = test::rowOf({98, 100, 102});
    const Status status = assignPositions(*run.data, rows, "allele ladder");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Allele 104 of locus L1 is not on the allele ladder");
    rows[0] = test::rowOf({98, 100, 102, 104});
    EXPECT_TRUE(assignPositions(*run.data, rows, "allele ladder").ok());
    EXPECT_EQ(run.data->cell(0, 0).index2, 3);
}

// Pairs are formed only within a group, or between male and female groups of the same number. A
// group without a counterpart in the other file yields nothing.
TEST(SearchPairs, GroupsAndSeparators) {
    struct Case {
        const char* name;
        std::vector<Record> parents;
        std::vector<Record> females;  // empty: non-sexed
        int offspring;
        std::string expected;
    };
    const Record sep = separator(1);
    // Female slots follow the males with separators counted. Four male entries put F0 at 4, the
    // female separator at 5 and F2 at 6, which gives (3,6) for the second groups. In the cases
    // expecting none, the two parents that would fit the offspring stand in groups with different
    // numbers or no counterpart.
    const std::vector<Case> cases = {
        // The separator's cells index the first allele (100) and would score 4 with every parent.
        {"separators never chosen",
         {{"P0", {100102}}, {"P1", {100102}}, sep, {"P3", {100102}}, {"P4", {100102}}},
         {},
         100100,
         "(0,1) (3,4)"},
        {"a file opening with a separator", {sep, {"P1", {100102}}, {"P2", {100102}}}, {}, 100100, "(1,2)"},
        {"no pair across groups", {{"A", {100100}}, sep, {"B", {104104}}}, {}, 100104, "none"},
        {"sexed: group k of males with group k of females",
         {{"M0", {100100}}, {"M1", {100100}}, sep, {"M3", {100100}}},
         {{"F0", {104104}}, sep, {"F2", {104104}}},
         100104,
         "(0,4) (1,4) (3,6)"},
        {"sexed: compatible only across groups",
         {{"M0", {110110}}, sep, {"M2", {100100}}},
         {{"F0", {104104}}, sep, {"F2", {120120}}},
         100104,
         "none"},
        {"sexed: a female file with fewer groups",
         {{"M0", {110110}}, sep, {"M2", {100100}}},
         {{"F0", {104104}}},
         100104,
         "none"},
        {"sexed: separators never chosen",
         {{"M0", {100102}}, sep, {"M2", {100102}}},
         {{"F0", {100102}}, sep, {"F2", {100102}}},
         100100,
         "(0,3) (2,5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sexed = !c.females.empty();
        expectCandidates(load(c.parents, c.females, {{"O", {c.offspring}}}, {}, ErrorModel::noError(), sexed),
                         0, c.expected);
    }
}

// The same records are searched under both error models. None of the parents carries 104, so
// without errors no pair is possible, while with errors A supplies 100 and only the other allele
// has to be explained.
TEST(SearchPairs, UniformErrorScoresIncompatiblePairs) {
    // No pair is compatible with 100/104; under "Uniform Error" the pairs that need a single
    // changed allele (A with B, A with C) tie ahead of B with C, which needs two.
    const std::vector<Record> parents = {{"A", {100100}}, {"B", {108108}}, {"C", {102102}}};
    expectCandidates(load(parents, {}, {{"O", {100104}}}), 0, "none");
    expectCandidates(load(parents, {}, {{"O", {100104}}}, {}, ErrorModel::uniform(AllocationErrorSum)), 0,
                     "(0,1) (0,2)");
}

// ---- Randomized comparison of the fast search with the full scan ------------------------------

struct RandomRun {
    std::vector<Record> parents, females, offspring;
    std::vector<int> used;
};

RandomRun randomRun(std::mt19937& rng, bool sexed, int maxParents, int maxLoci = 5) {
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    RandomRun r;
    const int loci = 1 + pick(maxLoci);
    std::vector<std::vector<int>> sizes(loci);
    for (int l = 0; l < loci; ++l) {
        r.used.push_back(chance(0.8) ? 1 : 0);
        const int count = 1 + pick(4);
        const int step = 2 + pick(2);
        for (int k = 0; k < count; ++k) sizes[l].push_back(100 + step * k);
    }
    auto allele = [&](int l) { return sizes[l][pick(static_cast<int>(sizes[l].size()))]; };
    auto file = [&](int count, const char* prefix) {
        std::vector<Record> records;
        for (int i = 0; i < count; ++i) {
            if (chance(0.1)) {
                records.push_back(separator(loci));
                continue;
            }
            const int stored = static_cast<int>(records.size());
            if (stored > 0 && chance(0.1)) {  // an identifier met before, often with the same genotype
                Record copy = records[pick(stored)];
                if (copy.id[0] != '*') {
                    if (chance(0.5))
                        for (int l = 0; l < loci; ++l)
                            if (r.used[l]) copy.tokens[l] = allele(l) * 1000 + allele(l);
                    records.push_back(copy);
                    continue;
                }
            }
            // Identifiers share their first ten characters.
            Record rec{std::string(prefix) + std::to_string(i), {}};
            for (int l = 0; l < loci; ++l) {
                int token = 0;
                if (r.used[l] && !chance(0.05)) token = allele(l) * 1000 + (chance(0.03) ? 0 : allele(l));
                rec.tokens.push_back(token);
            }
            records.push_back(rec);
        }
        return records;
    };
    if (sexed) {
        // Both files number their records alike, so a male and a female often share an identifier.
        r.parents = file(1 + pick(maxParents / 2), "SampleName");
        r.females = file(1 + pick(maxParents / 2), "SampleName");
        // Mostly as many groups in both files.
        const auto separators = [](const std::vector<Record>& f) {
            int n = 0;
            for (const auto& x : f) n += x.id[0] == '*';
            return n;
        };
        while (!chance(0.2) && separators(r.females) < separators(r.parents))
            r.females.push_back(separator(loci));
    } else {
        r.parents = file(2 + pick(maxParents), "SampleName");
    }
    std::vector<const Record*> real;
    for (const auto* f : {&r.parents, &r.females})
        for (const auto& x : *f)
            if (x.id[0] != '*') real.push_back(&x);
    const int offspringCount = 6;
    for (int k = 0; k < offspringCount; ++k) {
        Record o{"O" + std::to_string(k), {}};
        const bool allMissing = chance(0.05);
        const Record* a = real.empty() ? nullptr : real[pick(static_cast<int>(real.size()))];
        const Record* b = real.empty() ? nullptr : real[pick(static_cast<int>(real.size()))];
        const bool fromParents = a && chance(0.6);
        for (int l = 0; l < loci; ++l) {
            int token = 0;
            if (r.used[l] && !allMissing && !chance(0.25)) {
                int x = allele(l), y = allele(l);
                if (fromParents) {
                    x = chance(0.5) ? a->tokens[l] / 1000 : a->tokens[l] % 1000;
                    y = chance(0.5) ? b->tokens[l] / 1000 : b->tokens[l] % 1000;
                    if (x == 0) x = allele(l);
                    if (y == 0) y = allele(l);
                }
                if (chance(0.1)) y = allele(l);  // a transmission error
                token = chance(0.5) ? x * 1000 + y : y * 1000 + x;
            }
            o.tokens.push_back(token);
        }
        r.offspring.push_back(o);
    }
    return r;
}

// Four successive iterations cover both search kinds under both error models. Multiples of ten are
// even, so the larger files occur in the non-sexed runs.
TEST(SearchPairs, FastSearchEqualsTheFullScanOnRandomData) {
    std::mt19937 rng(20240611);
    int withTies = 0, withTooMany = 0, withoutPair = 0;
    for (int iteration = 0; iteration < 1600; ++iteration) {
        const bool sexed = iteration % 2 == 1;
        const bool uniform = iteration % 4 >= 2;
        const int maxParents = iteration % 10 == 0 ? 60 : 16;
        const RandomRun r = randomRun(rng, sexed, maxParents);
        const LoadedRun run =
            load(r.parents, r.females, r.offspring, r.used,
                 uniform ? ErrorModel::uniform(AllocationErrorSum) : ErrorModel::noError(), sexed);
        PairSearchScratch scratch;  // reused from offspring to offspring, as a worker does
        for (int k = 0; k < run.offspringCount(); ++k) {
            const PairSearchResult fast = fastSearch(run, k, scratch);
            const PairSearchResult full = fullSearch(run, k);
            ASSERT_EQ(fast.candidateCount, full.candidateCount)
                << "iteration " << iteration << " offspring " << k << ": " << describe(fast) << " / "
                << describe(full);
            // Compares the whole array, including the entries past the count.
            ASSERT_EQ(fast.candidatePairs, full.candidatePairs)
                << "iteration " << iteration << " offspring " << k << ": " << describe(fast) << " / "
                << describe(full);
            ASSERT_EQ(fast.tooManyPairs, full.tooManyPairs)
                << "iteration " << iteration << " offspring " << k;
            // There is no tolerance: the fast search must arrive at exactly the same double as the
            // full scan.
            ASSERT_EQ(fast.bestLikelihood, full.bestLikelihood)
                << "iteration " << iteration << " offspring " << k;
            // More than two entries means more than one stored pair.
            withTies += full.candidateCount > 2;
            withTooMany += full.tooManyPairs;
            withoutPair += full.candidateCount == 0;
        }
    }
    // The generated data must exercise ties, the five-pair limit and offspring left without a pair.
    EXPECT_GT(withTies, 100);
    EXPECT_GT(withTooMany, 50);
    EXPECT_GT(withoutPair, 50);
}

// Many loci and many parents under "Uniform Error", where every pair scores above zero and a block of
// partners is left as soon as its likelihoods cannot reach the best.
TEST(SearchPairs, FastSearchEqualsTheFullScanOverManyLoci) {
    std::mt19937 rng(90210);
    for (int iteration = 0; iteration < 60; ++iteration) {
        const bool sexed = iteration % 2 == 1;
        const RandomRun r = randomRun(rng, sexed, 150, 14);
        const LoadedRun run =
            load(r.parents, r.females, r.offspring, r.used, ErrorModel::uniform(AllocationErrorSum), sexed);
        PairSearchScratch scratch;
        for (int k = 0; k < run.offspringCount(); ++k) {
            const PairSearchResult fast = fastSearch(run, k, scratch);
            const PairSearchResult full = fullSearch(run, k);
            const std::string where =
                "iteration " + std::to_string(iteration) + " offspring " + std::to_string(k);
            ASSERT_EQ(describe(fast), describe(full)) << where;
            ASSERT_EQ(fast.bestLikelihood, full.bestLikelihood) << where;
        }
    }
}

// Large groups as a simulation forms them (up to 200 parents, no separators, 1 to 12 loci of up to 12
// alleles), offspring of one parent of the file and one from outside it, so that every pair scores above
// zero under an error and most rows are screened by classes. Under "Uniform Error" and under a "Non
// Uniform Error" (whose sums at a locus fall into more classes, often more than the byte tables hold),
// with the runner-up kept and without the identifier test as in a simulation, and with both as in an
// allocation.
TEST(SearchPairs, FastSearchEqualsTheFullScanOverLargeGroups) {
    std::mt19937 rng(31337);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int iteration = 0; iteration < 48; ++iteration) {
        const bool sexed = iteration % 2 == 1;
        const bool simulation = iteration % 3 != 0;
        const ErrorModel model = iteration % 4 < 3 ? ErrorModel::uniform(AllocationErrorSum)
                                                   : ErrorModel::nonUniform(0.01, 0.04, 0.9, 0.03, 0.02);
        const int loci = 1 + pick(12);
        std::vector<int> alleles(loci);
        for (int& n : alleles) n = 2 + pick(11);
        auto genotype = [&]() {
            std::vector<int> tokens;
            for (int l = 0; l < loci; ++l)
                tokens.push_back((100 + 2 * pick(alleles[l])) * 1000 + 100 + 2 * pick(alleles[l]));
            return tokens;
        };
        std::vector<Record> parents, females, offspring;
        const int count = 40 + pick(161);
        for (int i = 0; i < count; ++i) {
            Record rec{"P" + std::to_string(i), genotype()};
            if (i > 0 && pick(10) == 0)
                rec.tokens =
                    (sexed && i % 2 ? females : parents).empty() ? rec.tokens : parents.front().tokens;
            (sexed && i % 2 ? females : parents).push_back(rec);
        }
        for (int k = 0; k < 8; ++k) {
            const std::vector<Record>& side = sexed && k % 2 ? females : parents;
            const Record& known = side[pick(static_cast<int>(side.size()))];
            const std::vector<int> outside = genotype();
            Record o{"O" + std::to_string(k), {}};
            for (int l = 0; l < loci; ++l) {
                const int x = pick(2) ? known.tokens[l] / 1000 : known.tokens[l] % 1000;
                const int y = pick(2) ? outside[l] / 1000 : outside[l] % 1000;
                o.tokens.push_back(pick(12) == 0 ? 0 : x * 1000 + y);
            }
            offspring.push_back(o);
        }
        const LoadedRun run = load(parents, females, offspring, {}, model, sexed);
        PairSearchScratch scratch;
        PairSearchResult full;
        for (int k = 0; k < run.offspringCount(); ++k) {
            const std::string where =
                "iteration " + std::to_string(iteration) + " offspring " + std::to_string(k);
            ASSERT_NO_FATAL_FAILURE(
                expectSearchEqualsFullScan(run, k, scratch, !simulation, simulation, where, full));
        }
    }
}

// With the runner-up kept (the pedigree table) the search stays exact: the same candidates, and the
// best other pair's likelihood the full scan finds by trying every pair, with and without the
// identifier test.
TEST(SearchPairs, RunnerUpEqualsTheFullScanOnRandomData) {
    std::mt19937 rng(515);
    int withRunnerUp = 0, withoutRunnerUp = 0;
    for (int iteration = 0; iteration < 800; ++iteration) {
        const bool sexed = iteration % 2 == 1;
        const bool uniform = iteration % 4 >= 2;
        const bool identifierTest = iteration % 8 < 6;
        const RandomRun r = randomRun(rng, sexed, iteration % 10 == 0 ? 60 : 16);
        const LoadedRun run =
            load(r.parents, r.females, r.offspring, r.used,
                 uniform ? ErrorModel::uniform(AllocationErrorSum) : ErrorModel::noError(), sexed);
        PairSearchScratch scratch;
        PairSearchResult full;
        for (int k = 0; k < run.offspringCount(); ++k) {
            const std::string where =
                "iteration " + std::to_string(iteration) + " offspring " + std::to_string(k);
            ASSERT_NO_FATAL_FAILURE(
                expectSearchEqualsFullScan(run, k, scratch, identifierTest, true, where, full));
            if (full.candidateCount > 0 && full.candidateCount == 2 && !full.tooManyPairs)
                (full.runnerUp > 0.0 ? withRunnerUp : withoutRunnerUp) += 1;
        }
    }
    EXPECT_GT(withRunnerUp, 100);
    EXPECT_GT(withoutRunnerUp, 50);
}

// A simulation's search (no identifier test, the runner-up kept) over up to 200 parents drawn from a
// few genotypes at 1 to 3 loci, where nearly every pair ties or nearly ties with the best: the five
// first tied pairs in pair order, the sixth-tie flag and the runner-up are those of the full scan.
TEST(SearchPairs, ManyIdenticalGenotypesOverFewLociEqualTheFullScan) {
    std::mt19937 rng(4242);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int withTooMany = 0, withRunnerUpAtBest = 0;
    for (int iteration = 0; iteration < 120; ++iteration) {
        const bool sexed = iteration % 2 == 1;
        const bool uniform = iteration % 4 >= 2;
        const int loci = 1 + iteration / 4 % 3;
        std::vector<std::vector<int>> pool(1 + pick(6), std::vector<int>(loci));
        for (auto& genotype : pool)
            for (int& token : genotype) token = (100 + 2 * pick(3)) * 1000 + 100 + 2 * pick(3);
        auto file = [&](int count, const char* prefix) {
            std::vector<Record> records;
            for (int i = 0; i < count; ++i)
                records.push_back({prefix + std::to_string(i), pool[pick(static_cast<int>(pool.size()))]});
            return records;
        };
        const int count = 20 + pick(sexed ? 100 : 180);
        const std::vector<Record> parents = file(count, "P"),
                                  females = sexed ? file(count, "F") : std::vector<Record>{};
        std::vector<Record> offspring;
        for (int k = 0; k < 4; ++k) {
            Record o{"O" + std::to_string(k), pool[pick(static_cast<int>(pool.size()))]};
            if (k == 3) o.tokens[0] = 106106;  // an allele no parent shows
            offspring.push_back(o);
        }
        const LoadedRun run =
            load(parents, females, offspring, {},
                 uniform ? ErrorModel::uniform(AllocationErrorSum) : ErrorModel::noError(), sexed);
        PairSearchScratch scratch;
        PairSearchResult full;
        for (int k = 0; k < run.offspringCount(); ++k) {
            for (const bool identifierTest : {false, true}) {
                const std::string where = "iteration " + std::to_string(iteration) + " offspring " +
                                          std::to_string(k) + (identifierTest ? " with" : " without") +
                                          " the identifier test";
                ASSERT_NO_FATAL_FAILURE(
                    expectSearchEqualsFullScan(run, k, scratch, identifierTest, true, where, full));
                withTooMany += full.tooManyPairs;
                withRunnerUpAtBest += full.runnerUp > 0.0 && full.runnerUp == full.bestLikelihood;
            }
        }
    }
    EXPECT_GT(withTooMany, 200);
    EXPECT_GT(withRunnerUpAtBest, 200);
}

// Both threads search the same loaded run, each with its own scratch, and must find what a single
// thread found before.
TEST(SearchPairs, ConcurrentSearchesMatchSerialOnes) {
    std::mt19937 rng(7);
    for (const bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        // Redrawn until the files hold at least 150 records together, so that each search has a
        // fair amount of work to overlap with the other thread.
        RandomRun r = randomRun(rng, sexed, 400);
        while (r.parents.size() + r.females.size() < 150) r = randomRun(rng, sexed, 400);
        const LoadedRun run =
            load(r.parents, r.females, r.offspring, r.used, ErrorModel::uniform(AllocationErrorSum), sexed);
        const int n = run.offspringCount();
        std::vector<PairSearchResult> serial(n);
        {
            PairSearchScratch scratch;
            for (int k = 0; k < n; ++k) serial[k] = fastSearch(run, k, scratch);
        }
        // Sized before the threads start, with one row per worker, so that neither thread writes
        // where the other does and nothing is reallocated.
        std::vector<std::vector<PairSearchResult>> parallel(2, std::vector<PairSearchResult>(n));
        auto worker = [&](int w) {
            PairSearchScratch scratch;
            // Each round overwrites the last, so the results compared are those of the final
            // round. Worker 1 starts one offspring further on, so the two tend to search different
            // offspring at the same moment.
            for (int round = 0; round < 20; ++round)
                for (int k = 0; k < n; ++k) parallel[w][(k + w) % n] = fastSearch(run, (k + w) % n, scratch);
        };
        std::thread first(worker, 0), second(worker, 1);
        // Both threads must be joined before the results are read, and before the locals they use
        // by reference go out of scope.
        first.join();
        second.join();
        for (int w = 0; w < 2; ++w)
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(describe(parallel[w][k]), describe(serial[k]))
                    << "worker " << w << " offspring " << k;
                EXPECT_EQ(parallel[w][k].bestLikelihood, serial[k].bestLikelihood);
            }
    }
}

}  // namespace
}  // namespace kivra
