#include "app/run_description.h"

#include <string>
#include <vector>

#include "model/text_writer.h"

namespace kivra {
namespace {

void addIfGiven(RunRecord& record, const char* field, const std::string& value) {
    if (!value.empty()) record.add(field, value);
}

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

std::string lociOf(const LociChoice& loci, const std::vector<std::string>& names, bool sequence) {
    if (sequence) {
        std::vector<std::string> ordered(names.size());
        for (std::size_t l = 0; l < names.size() && l < loci.sequenceIndices.size(); ++l) {
            const int rank = loci.sequenceIndices[l];
            if (rank >= 1 && static_cast<std::size_t>(rank) <= names.size()) ordered[rank - 1] = names[l];
        }
        std::string text;
        for (const std::string& name : ordered)
            if (!name.empty()) text += (text.empty() ? "" : ",") + name;
        return text;
    }
    if (loci.allLoci) return "all";
    std::string text;
    for (std::size_t l = 0; l < names.size() && l < loci.lociChecked.size(); ++l)
        if (loci.lociChecked[l]) text += (text.empty() ? "" : ",") + names[l];
    return text;
}

const char* strategyName(LociStrategy strategy) {
    switch (strategy) {
        case LociStrategy::YourChoice:
            return "choice";
        case LociStrategy::AllSubsets:
            return "all-subsets";
        case LociStrategy::MinimalSubsets:
            return "minimal-subsets";
        case LociStrategy::CumulativeSequence:
            return "cumulative-sequence";
    }
    return "";
}

std::string errorModelOf(double m2, double m1, double focal, double p1, double p2) {
    std::string text;
    for (double p : {m2, m1, focal, p1, p2}) text += (text.empty() ? "" : ",") + formatDouble(p);
    return text;
}

void describeStrategy(RunRecord& record, LociStrategy strategy, double criterion, int startSize,
                      const LociChoice& loci, const std::vector<std::string>& names) {
    record.add("strategy", strategyName(strategy));
    if (strategy == LociStrategy::YourChoice) record.add("loci", lociOf(loci, names, false));
    if (strategy == LociStrategy::CumulativeSequence) record.add("sequence", lociOf(loci, names, true));
    if (strategy == LociStrategy::AllSubsets || strategy == LociStrategy::MinimalSubsets)
        record.add("start size", std::to_string(startSize));
    if (strategy == LociStrategy::MinimalSubsets) record.add("criterion", formatDouble(criterion));
}

}  // namespace

void describeRun(const RunSettings& s, RunRecord& record) {
    record.add("started from", "desktop");
    record.add("mode", s.sexed ? "sexed allocation" : "non-sexed allocation");
    addIfGiven(record, "parents", s.parentsFile);
    addIfGiven(record, "males", s.maleParentsFile);
    addIfGiven(record, "females", s.femaleParentsFile);
    record.add("offspring", s.offspringFile);
    record.add("loci file", s.lociFile);
    record.add("tolerance", std::to_string(s.maxOffsetTolerance));
    record.add("cumulative sequence", yesNo(s.loci.cumulativeSequence));
    record.add("keep results text", yesNo(s.keepResultsText));
    record.add("keep spreadsheet", yesNo(s.keepSpreadsheet));
    record.add("keep matrices", yesNo(s.keepMatrices));
    addIfGiven(record, "pedigree table", s.pedigreeTable);
    addIfGiven(record, "confidence", s.confidenceFile);
}

void describeRun(const NonSexedSimulationSettings& s, RunRecord& record) {
    record.add("started from", "desktop");
    record.add("mode", "non-sexed simulation");
    record.add("procedure", s.parental ? "parental" : "pre-parental");
    addIfGiven(record, "parents", s.parentsFile);
    addIfGiven(record, "sample", s.pseudoCollectedSampleFile);
    if (!s.parental) record.add("collected", formatDouble(s.pseudoCollectedEstimate));
    record.add("uncollected", formatDouble(s.uncollectedEstimate));
    addIfGiven(record, "uncollected sample", s.uncollectedSampleFile);
    record.add("loci file", s.lociFile);
    record.add("iterations", std::to_string(s.iterations));
    record.add("offspring count", std::to_string(s.offspringCount));
    record.add("error model", errorModelOf(s.pMinus2, s.pMinus1, s.pFocal, s.pPlus1, s.pPlus2));
    record.add("tolerance", std::to_string(s.maxOffsetTolerance));
    describeStrategy(record, s.strategy, s.criterion, s.startSize, s.loci, s.locusNames);
}

void describeRun(const SexedSimulationSettings& s, RunRecord& record) {
    const bool parental = s.procedure == SexedProcedure::Parental;
    record.add("started from", "desktop");
    record.add("mode", "sexed simulation");
    record.add("procedure", parental ? "parental" : "pre-parental");
    addIfGiven(record, "males", s.maleParentsFile);
    addIfGiven(record, "females", s.femaleParentsFile);
    addIfGiven(record, "male sample", s.maleSampleFile);
    addIfGiven(record, "female sample", s.femaleSampleFile);
    if (!parental) {
        record.add("collected males", formatDouble(s.estCollectedMales));
        record.add("collected females", formatDouble(s.estCollectedFemales));
    }
    record.add("uncollected males", formatDouble(s.estUncollectedMales));
    record.add("uncollected females", formatDouble(s.estUncollectedFemales));
    addIfGiven(record, "uncollected male sample", s.uncollectedMaleSampleFile);
    addIfGiven(record, "uncollected female sample", s.uncollectedFemaleSampleFile);
    record.add("loci file", s.lociFile);
    record.add("iterations", std::to_string(s.iterations));
    record.add("offspring count", std::to_string(s.pseudoOffspringCount));
    record.add("error model", errorModelOf(s.pMinus2, s.pMinus1, s.pFocal, s.pPlus1, s.pPlus2));
    record.add("tolerance", std::to_string(s.maxOffsetTolerance));
    describeStrategy(record, s.strategy, s.criterion, s.startSize, s.loci, s.locusNames);
}

}  // namespace kivra
