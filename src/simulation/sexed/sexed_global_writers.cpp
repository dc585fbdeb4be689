#include "simulation/sexed/sexed_global_writers.h"

#include "simulation/sexed/sexed_parameter_writers.h"

namespace kivra {
namespace {

const char* const Arrow = "       --->";

void blockA(TextWriter& out, const char* label, const std::string& value) {
    out.text(label).tab(5).text(value).endl();
}

template <int N>
void meanRow(TextWriter& out, const SampleAccumulator<N>& acc, int j) {
    out.num(acc.mean(j));
}

template <int N>
void sdRow(TextWriter& out, const SampleAccumulator<N>& acc, int j) {
    if (acc.count() == 1)
        out.text("0");
    else
        out.num(acc.sd(j));
}

}  // namespace

void writeGlobalHeader(TextWriter& out, const SexedSimulationSettings& s, const SexedRunFacts& facts,
                       const ParentageData& data, bool cumulative) {
    const bool parental = s.procedure == SexedProcedure::Parental;
    const std::string none = "None";
    out.text(cumulative
                 ? "GLOBAL RESULTS AFTER WEIGHING OF 4 PARTIAL RESULTS (results for the last combination "
                   "of loci only)"
                 : "GLOBAL RESULTS (after weighing of 4 cases)")
        .endl(2);
    blockA(out, "Collected or pseudo-collected male parents :", parental ? s.maleParentsFile : none);
    blockA(out, "Collected or pseudo-collected female parents : ", parental ? s.femaleParentsFile : none);
    blockA(out, "Sample file used to generate pseudo-collected male parents :",
           parental ? none : s.maleSampleFile);
    blockA(out, "Sample file used to generate pseudo-collected female parents :",
           parental ? none : s.femaleSampleFile);
    if (s.estUncollectedMales != 0)
        blockA(out, "Sample file used to generate uncollected male parents :", s.uncollectedMaleSampleFile);
    if (s.estUncollectedFemales != 0)
        blockA(out,
               "Sample file used to generate uncollected female parents :", s.uncollectedFemaleSampleFile);
    out.text("Number of pseudo-offspring generated at each iteration :")
        .tab(5)
        .num(s.pseudoOffspringCount)
        .endl();
    out.text("Proportion of collected or pseudo-collected male parents :").tab(5).num(facts.pm).endl();
    out.text("Proportion of collected or pseudo-collected female parents :").tab(5).num(facts.pf).endl();
    out.endl();
    out.text("Choice of loci :").tab();
    if (cumulative) {
        for (int l = 0; l < data.locusCount; ++l) {
            if (l > 0) out.text(" / ");
            out.text(data.locusNames[l]);
        }
    } else {
        writeUsedLociNames(out, data);
    }
    out.endl(3);
    out.text(
           "Iteration\tCorr_pair\tIncorr_pair\tCorr_male\tIncorr_male\tCorr_female\tIncorr_"
           "female\tAmbiguous\tNulls\t")
        .text(Arrow)
        .text(
            "\tCorr_pair/all_assigned\tInc_pair/all_assigned\tCorr_male/all_assigned\tInc_male/all_assigned\t"
            "Corr_female/all_assigned\tInc_female/all_assigned")
        .endl();
}

void writeGlobalSubsetsHeader(TextWriter& out, const SexedSimulationSettings& s, const SexedRunFacts& facts) {
    out.text("GLOBAL RESULTS (after weighing of 4 cases)").endl(2);
    // The pre-parental procedure reads its collected parents from the generated files.
    const bool parental = s.procedure == SexedProcedure::Parental;
    out.text("Collected or pseudo-collected male parents")
        .text(parental ? s.maleParentsFile : s.paths.pseudoCollectedMales)
        .endl();
    out.text("Collected or pseudo-collected female parents: ")
        .text(parental ? s.femaleParentsFile : s.paths.pseudoCollectedFemales)
        .endl();
    if (!parental) {
        out.text(
               "Allelic frequencies representative sample files used to generate pseudo-collected male "
               "parents: ")
            .text(s.maleSampleFile)
            .endl();
        out.text(
               "Allelic frequencies representative sample files used to generate pseudo-collected female "
               "parents: ")
            .text(s.femaleSampleFile)
            .endl();
    }
    if (s.estUncollectedMales != 0)
        out.text(
               "Allelic frequencies representative sample files used to generate uncollected male parents: ")
            .text(s.uncollectedMaleSampleFile)
            .endl();
    if (s.estUncollectedFemales != 0)
        out.text(
               "Allelic frequencies representative sample files used to generate uncollected female "
               "parents: ")
            .text(s.uncollectedFemaleSampleFile)
            .endl();
    out.text("Number of pseudo-offspring generated at each iteration: ").num(s.pseudoOffspringCount).endl();
    out.text("Proportion of collected or pseudo-collected male parents: ").num(facts.pm).endl();
    out.text("Proportion of collected or pseudo-collected female parents: ").num(facts.pf).endl();
}

void writeGlobalIterationLine(TextWriter& out, int iteration, const WeightedValues& v) {
    out.num(iteration + 1);
    for (int j = 0; j < 8; ++j) out.tab().num(v[j]);
    out.tab().text(Arrow);
    for (int j = 8; j < WeightedValueCount; ++j) out.tab().num(v[j]);
    out.endl();
}

void writeGlobalSummaryRows(TextWriter& out, const SampleAccumulator<WeightedValueCount>& acc) {
    out.endl();
    out.text("\tCorr_pair\tInc_pair\tCorr_male\tInc_male\tCorr_female\tInc_female\tAmbiguous\tNulls\t")
        .text(Arrow)
        .text(
            "\tCorr_pair/all_assigned\tIncorr_pair/all_assigned\tCorr_male/all_assigned\tIncorr_male/"
            "all_assigned\t"
            "Corr_female/all_assigned\tIncorr_female/all_assigned")
        .endl();
    for (int line = 0; line < 2; ++line) {
        out.text(line == 0 ? "mean" : "std deviation");
        for (int j = 0; j < WeightedValueCount; ++j) {
            if (j == 8) out.tab().text(Arrow);
            out.tab();
            if (line == 0)
                meanRow(out, acc, j);
            else
                sdRow(out, acc, j);
        }
        out.endl();
    }
    out.endl();
}

void writePartialHeader(TextWriter& out, SexedClass c, bool cumulative) {
    static const char* const Titles[] = {
        "COLLECTED OR PSEUDO-COLLECTED MALE + COLLECTED OR PSEUDO-COLLECTED FEMALE",
        "COLLECTED OR PSEUDO-COLLECTED MALE + UNCOLLECTED FEMALE",
        "UNCOLLECTED MALE + COLLECTED OR PSEUDO-COLLECTED FEMALE",
        "UNCOLLECTED MALE + UNCOLLECTED FEMALE",
    };
    static const char* const FirstCells[] = {"Iteration", "It\xE9ration", "iteration", "iteration"};
    const int k = static_cast<int>(c);
    out.text(Titles[k]);
    if (cumulative) out.text(" (results for the last combination of loci only)");
    out.endl(2);
    out.text(FirstCells[k])
        .text(
            "\tCorr_pair\tIncorr_pair\tCorr_male\tIncorr_male\tCorr_female\tIncorr_female\tAmbiguous\tNulls")
        .endl();
}

void writePartialIterationLine(TextWriter& out, int iteration, const PairColumns& columns) {
    out.num(iteration + 1);
    for (double v : columns) out.tab().num(v);
    out.endl();
}

void writePartialSummaryRows(TextWriter& out, SexedClass c, const SampleAccumulator<PairColumnCount>& acc) {
    const bool standard = c == SexedClass::MCxFC || c == SexedClass::MUxFC;
    out.text("\tCorr_pair\tInc_pair\tCorr_male\tInc_male\tCorr_female\tInc_female\tAmb\tNulls").endl();
    out.text("mean");
    for (int j = 0; j < PairColumnCount; ++j) meanRow(out.tab(), acc, j);
    out.endl();
    out.text(standard ? "standard deviation" : "std deviation");
    for (int j = 0; j < PairColumnCount; ++j) sdRow(out.tab(), acc, j);
    out.endl();
}

void writeGlobalSizeBanner(TextWriter& out, int k) {
    out.endl().text("***************** ").num(k).text(" loci **********************").endl(2);
}

void writePartialSizeBanner(TextWriter& out, int k) {
    out.endl().text("***************** ").num(k).text(" loci **********************").endl();
}

void writeMatricesSizeBanner(TextWriter& out, int k) {
    out.endl().text("****************** ").num(k).text(" loci **********************").endl();
}

void writeSubsetChoiceLine(TextWriter& out, const ParentageData& data) {
    out.text("Choice of loci: ");
    writeUsedLociNames(out, data);
    out.endl();
}

}  // namespace kivra
