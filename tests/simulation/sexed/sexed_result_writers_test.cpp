#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "simulation/sexed/sexed_detailed_writer.h"
#include "simulation/sexed/sexed_global_writers.h"
#include "simulation/sexed/sexed_parameter_writers.h"
#include "simulation/sexed/sexed_sequence_writer.h"
#include "simulation/sexed/sexed_summary_writer.h"

namespace kivra {
namespace {

template <typename Write>
std::string written(Write write) {
    std::ostringstream text;
    TextWriter out(text);
    write(out);
    return text.str();
}

// One iteration: 2 MC x FC offspring (one fully correct, one with only the male allocated and
// true), no MC x FU, no MU x FC, one MU x FU offspring left unallocated.
struct OneIteration {
    SexedRunFacts facts;
    SexedDecisionSeries series;
    SexedCorrectnessEstimates estimates;

    OneIteration() {
        facts.classCounts = {2, 0, 0, 1};
        facts.pm = 0.75;
        facts.pf = 0.75;
        SexedDecisionCounts counts;
        counts.score(SexedClass::MCxFC, {2, 1, 11, 1, 11, true, true});
        counts.score(SexedClass::MCxFC, {2, 1, 12, 1, 11, true, false});
        counts.score(SexedClass::MUxFU, {0, 0, 0, 3, 13, false, false});
        counts.sumDecisionTypes();
        series.store(counts, facts.classCounts);
        series.finish();
        estimates = estimateCorrectness(series, facts.classCounts);
    }
};

TEST(SexedResultWriters, PartialFilesUseLatin1AndTheirOwnLabels) {
    EXPECT_EQ(written([](TextWriter& out) { writePartialHeader(out, SexedClass::MCxFU, false); }),
              "COLLECTED OR PSEUDO-COLLECTED MALE + UNCOLLECTED FEMALE\r\n\r\n"
              "It\xE9ration\tCorr_pair\tIncorr_pair\tCorr_male\tIncorr_male\tCorr_female\tIncorr_female\t"
              "Ambiguous\tNulls\r\n");
    const std::string cumulative =
        written([](TextWriter& out) { writePartialHeader(out, SexedClass::MUxFU, true); });
    EXPECT_EQ(cumulative.substr(0, 99),
              "UNCOLLECTED MALE + UNCOLLECTED FEMALE (results for the last combination of loci "
              "only)\r\n\r\niteration\t");

    SampleAccumulator<PairColumnCount> one;
    one.add({0.5, 0.25, 0.75, 0, 0.5, 0.5, 0.25, 0});
    EXPECT_EQ(written([&](TextWriter& out) { writePartialSummaryRows(out, SexedClass::MCxFU, one); }),
              "\tCorr_pair\tInc_pair\tCorr_male\tInc_male\tCorr_female\tInc_female\tAmb\tNulls\r\n"
              "mean\t0.5\t0.25\t0.75\t0\t0.5\t0.5\t0.25\t0\r\n"
              "std deviation\t0\t0\t0\t0\t0\t0\t0\t0\r\n");
    SampleAccumulator<PairColumnCount> two = one;
    two.add({0.5, 0.75, 0.75, 0, 0.5, 0.5, 0.25, 0});
    const std::string rows =
        written([&](TextWriter& out) { writePartialSummaryRows(out, SexedClass::MUxFC, two); });
    EXPECT_NE(rows.find("\r\nstandard deviation\t0\t0.353553\t0\t"), std::string::npos) << rows;
}

TEST(SexedResultWriters, GlobalLinesPutTheArrowBeforeTheRatios) {
    WeightedValues v{};
    v[WCorrPair] = 0.5;
    v[WIncPair] = 0.5;
    v[8] = 0.5;
    v[9] = 0.5;
    EXPECT_EQ(written([&](TextWriter& out) { writeGlobalIterationLine(out, 0, v); }),
              "1\t0.5\t0.5\t0\t0\t0\t0\t0\t0\t       --->\t0.5\t0.5\t0\t0\t0\t0\r\n");
    SampleAccumulator<WeightedValueCount> acc;
    acc.add(v);
    const std::string rows = written([&](TextWriter& out) { writeGlobalSummaryRows(out, acc); });
    EXPECT_EQ(rows.substr(0, 2), "\r\n");
    EXPECT_NE(rows.find("\r\nmean\t0.5\t0.5\t0\t0\t0\t0\t0\t0\t       --->\t0.5\t0.5\t0\t0\t0\t0\r\n"
                        "std deviation\t0\t0\t0\t0\t0\t0\t0\t0\t       --->\t0\t0\t0\t0\t0\t0\r\n\r\n"),
              std::string::npos)
        << rows;
}

TEST(SexedResultWriters, DetailedIterationBlock) {
    OneIteration run;
    const std::string block =
        written([&](TextWriter& out) { writeDetailedIteration(out, 0, run.series, run.facts); });
    const std::string expectedStart =
        "Iteration n\xB0 : 1\r\n"
        "Parental origin\t\t\t\tCollected\tCollected\r\n"
        "\t\t\t\tAllocated\tCorrect\tFrequency\r\n"
        "1 / (pseudo)collected male X (pseudo)collected female\t\t\t\tmale, female\tmale, female\t0.5\r\n"
        "\t\t\t\t\tmale\t0\r\n"
        "\t\t\t\t\tfemale\t0\r\n"
        "\t\t\t\t\tnone\t0\r\n"
        "\t# of offspring = 2\t\t\tmale\tmale\t0.5\r\n"
        "\t\t\t\t\tnone\t0\r\n"
        "\t\t\t\tfemale\tfemale\t0\r\n"
        "\t\t\t\t\tnone\t0\r\n"
        "\t\t\t\tnone\tnone\t0\r\n"
        "\r\n"
        "     Frequency of correct allocation or non allocation : 0.75\r\n"
        "     ( 2x0.5 + 1x0 + 1x0 + 0x0 + 1x0.5 + 0x0 + 1x0 + 0x0 + 0x0 )/2 = 0.75\r\n"
        "\r\n\r\n"
        "2 / (pseudo)collected male X uncollected female\t\t\t\tmale, female\tmale\t0\r\n";
    EXPECT_EQ(block.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(
        block.find("4 / uncollected male parent X uncollected female parent\t\t\t\tmale, female\tnone\t0\r\n"
                   "\t\t\t\tmale\tnone\t0\r\n"
                   "\t\t\t\tfemale\tnone\t0\r\n"
                   "\t# of offspring = 1\t\t\tnone\tnone\t1\r\n\r\n"
                   "     Frequency of correct allocation or non allocation : 1\r\n"
                   "     ( 0x0 + 1x0 + 1x0 + 2x1 )/2 = 1\r\n"),
        std::string::npos);
    const std::string expectedEnd =
        "\t\t\t\tnone\tnone\t0.333333\r\n\r\n"
        "     Frequency of correct allocation or non allocation : 0.833333\r\n\r\n\r\n\r\n";
    EXPECT_EQ(block.substr(block.size() - expectedEnd.size()), expectedEnd);
}

TEST(SexedResultWriters, SummaryShowsNAForEmptyClassesAndEndsWithoutLineEnd) {
    OneIteration run;
    const std::string summary =
        written([&](TextWriter& out) { writeSummaryResults(out, run.series, run.estimates, run.facts); });
    EXPECT_NE(summary.find("\r\n1\t\t0.75\t       NA\t       NA\t1\t0.833333\r\n\r\n"
                           "Average\t\t0.75\t       NA\t       NA\t1\t0.833333\r\n"
                           "SD\t\t0\t       NA\t       NA\t0\t0\r\n\r\n\r\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find(
                  "3 ) MU X FC\tpseudo-offspring from an uncollected male and a (pseudo)collected female\r\n"
                  "Number of pseudo-offspring generated per iteration : 0\r\n"
                  "Collected\tCollected\r\n"
                  "Allocated\tCorrect\t   Average\t       SD\r\n"
                  "male, female\tfemale\t       NA\t       NA\r\n"),
              std::string::npos);
    EXPECT_NE(
        summary.find(
            "1 ) MC X FC\tpseudo-offspring from a (pseudo)collected male and a (pseudo)collected "
            "female\r\nNumber of pseudo-offspring generated per iteration : 2\r\nCollected\tCollected\r\n"
            "Allocated\tCorrect\t   Average\t       SD\r\nmale, female\tmale,female\t0.5\t0\r\n"),
        std::string::npos);
    EXPECT_NE(summary.find("estimated probability that an allocation to a collected male parent is correct :"
                           "\t\t\t\t\t\t1\r\n"),
              std::string::npos);
    const std::string end = "none\tnone\t0.333333\t0\r\n\r\nFrequency correct :\t\t0.833333\t0";
    EXPECT_EQ(summary.substr(summary.size() - end.size()), end);
}

TEST(SexedResultWriters, ParameterBlocksDifferByFile) {
    SexedSimulationSettings s;
    s.procedure = SexedProcedure::Parental;
    s.maleParentsFile = "m.txt";
    s.femaleParentsFile = "f.txt";
    s.uncollectedFemaleSampleFile = "uf.txt";
    s.estUncollectedFemales = 5;
    s.lociFile = "loci.txt";
    s.iterations = 3;
    s.pFocal = 1;
    s.paths.pseudoOffspring = "p/pseudo-offspring.txt";
    SexedRunFacts facts;
    facts.sizeCM = 3;
    facts.sizeCF = 4;
    facts.sizeUF = 5;
    facts.classCounts = {4, 5, 0, 0};
    const std::string detailed =
        written([&](TextWriter& out) { writeParameterBlock(out, s, facts, ParameterFile::Detailed, false); });
    EXPECT_EQ(detailed,
              "PARAMETERS\r\nType of simulations : sexed parental\r\n\r\n"
              "Collected male parents file :\t\t\t\tm.txt\r\n"
              "Collected female parents file :\t\t\t\tf.txt\r\n"
              "Sample to generate pseudo-collected male parents :\t\t\t\tNone\r\n"
              "Sample to generate pseudo-collected female parents :\t\t\t\tNone\r\n"
              "Sample to generate uncollected male parents :\t\t\t\tNone\r\n"
              "Sample to generate uncollected female parents :\t\t\t\tuf.txt\r\n"
              "Name of loci file :\t\t\t\tloci.txt\r\n"
              "Size of collected male parental group :\t\t\t\t3\r\n"
              "Size of collected female parental group :\t\t\t\t4\r\n"
              "Size of uncollected male parental group :\t\t\t\t0\r\n"
              "Size of uncollected female parental group :\t\t\t\t5\r\n"
              "Number of iterations :\t\t\t\t3\r\n"
              "Number of pseudo-offspring generated at each iteration :\t\t\t\t9\r\n"
              "Error model\t\t0\t0\t1\t0\t0\t\r\n"
              "\r\n");
    const std::string sequence =
        written([&](TextWriter& out) { writeParameterBlock(out, s, facts, ParameterFile::Sequence, true); });
    EXPECT_EQ(sequence.substr(0, 38), "Type of simulations : sexed parental\r\n");
    EXPECT_NE(sequence.find("loci.txt\r\nOffspring file :\t\t\t\tp/pseudo-offspring.txt\r\n"),
              std::string::npos);
    EXPECT_NE(sequence.find(":\t\t\t\t9\r\n\r\nMaximum offset tolerance :\t\t2\r\n\r\n"), std::string::npos);
    const std::string subsets = written(
        [&](TextWriter& out) { writeParameterBlock(out, s, facts, ParameterFile::SubsetsSummary, false); });
    EXPECT_NE(subsets.find(
                  ":\t\t\t\t9\r\n\r\nError model\t\t0\t0\t1\t0\t0\t\r\nMaximum offset tolerance :\t\t2\r\n"),
              std::string::npos);
    EXPECT_EQ(subsets.substr(subsets.size() - 5), "\t\t2\r\n") << "no empty line after the tolerance";
}

TEST(SexedResultWriters, SubsetsGlobalHeaderNamesTheGeneratedFilesOfThePreParentalProcedure) {
    SexedSimulationSettings s;
    s.maleSampleFile = "ms.txt";
    s.femaleSampleFile = "fs.txt";
    s.paths.pseudoCollectedMales = "p/pseudo-collected males.txt";
    s.paths.pseudoCollectedFemales = "p/pseudo-collected females.txt";
    s.estUncollectedMales = 2;
    s.uncollectedMaleSampleFile = "um.txt";
    s.pseudoOffspringCount = 7;
    SexedRunFacts facts;
    facts.pm = 0.6;
    facts.pf = 1;
    EXPECT_EQ(
        written([&](TextWriter& out) { writeGlobalSubsetsHeader(out, s, facts); }),
        "GLOBAL RESULTS (after weighing of 4 cases)\r\n\r\n"
        "Collected or pseudo-collected male parentsp/pseudo-collected males.txt\r\n"
        "Collected or pseudo-collected female parents: p/pseudo-collected females.txt\r\n"
        "Allelic frequencies representative sample files used to generate pseudo-collected male parents: "
        "ms.txt\r\n"
        "Allelic frequencies representative sample files used to generate pseudo-collected female parents: "
        "fs.txt\r\n"
        "Allelic frequencies representative sample files used to generate uncollected male parents: "
        "um.txt\r\n"
        "Number of pseudo-offspring generated at each iteration: 7\r\n"
        "Proportion of collected or pseudo-collected male parents: 0.6\r\n"
        "Proportion of collected or pseudo-collected female parents: 1\r\n");
}

TEST(SexedResultWriters, LociLines) {
    ParentageData data;
    data.locusCount = 3;
    data.locusNames = {"A", "B", "C"};
    data.locusUsed = {1, 0, 1};
    data.unitDistances = {2, 0, 4};
    EXPECT_EQ(written([&](TextWriter& out) { writeUsedLociWithUnits(out, data, true); }),
              "Choice of loci :\t\tA\t(Unit distance = 2    <=>  Di)\r\n\t\tC\t(Unit distance = 4    <=>  "
              "Tetra)\r\n"
              "\t\t\r\n\r\n");
    EXPECT_EQ(written([&](TextWriter& out) { writeAllLociJoined(out, data); }),
              "Choice of loci :\t\tA / B / C\r\n\r\n");
    EXPECT_EQ(written([&](TextWriter& out) { writeSubsetChoiceLine(out, data); }),
              "Choice of loci: A C \r\n");
    LociChoice loci;
    loci.sequenceIndices = {2, 1, 0};
    EXPECT_EQ(written([&](TextWriter& out) { writeSequenceStepLine(out, data, loci, 3); }),
              "3      ==>\tB\tA\t\r\n");
}

TEST(SexedResultWriters, LadderTracePrintsTheStepOfTheLadder) {
    AlleleRow catalogue{}, ladder{};
    catalogue[0] = 196;
    catalogue[1] = 204;
    catalogue[2] = 210;
    for (int k = 0; k < 12; ++k) ladder[k] = 192 + 2 * k;
    const std::string trace = written([&](TextWriter& out) { writeLadderTrace(out, catalogue, ladder); });
    EXPECT_NE(trace.find("\r\nPAS = 2\r\nMin = 196\r\nMax = 210\r\n\r\n192\t194\t"), std::string::npos)
        << trace;
}

TEST(SexedResultWriters, SequenceTableShiftsTheSingleAndEstimatedColumns) {
    const std::string table = written([](TextWriter& out) {
        writeSequenceTable(out, {SequenceRow{0.5, 0.25, 0.125, 0.125, 0.75, 0.625, 0.875, 1, 0.5, 0}});
    });
    EXPECT_NE(
        table.find("\r\n1      ==>\t0.5\t0.25\t0.125\t0.125\t\t0.75\t0.625\t\t0.875\t1\t0.5\t0\t\r\n\r\n"),
        std::string::npos)
        << table;
}

}  // namespace
}  // namespace kivra
