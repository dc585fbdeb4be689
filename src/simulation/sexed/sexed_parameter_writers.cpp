#include "simulation/sexed/sexed_parameter_writers.h"

#include "alleles/unit_distance.h"

namespace kivra {
namespace {

const std::string& orNone(bool present, const std::string& name) {
    static const std::string None = "None";
    return present ? name : None;
}

void labelled(TextWriter& out, const char* label, const std::string& value) {
    out.text(label).tab(4).text(value).endl();
}

void labelled(TextWriter& out, const char* label, double value) {
    out.text(label).tab(4).num(value).endl();
}

}  // namespace

void writeParameterBlock(TextWriter& out, const SexedSimulationSettings& s, const SexedRunFacts& facts,
                         ParameterFile file, bool cumulative) {
    const bool parental = s.procedure == SexedProcedure::Parental;
    if (file != ParameterFile::Sequence)
        out.text(cumulative ? "PARAMETERS (results for the last combination of loci only)" : "PARAMETERS")
            .endl();
    out.text(parental ? "Type of simulations : sexed parental" : "Type of simulations : sexed preparental")
        .endl();
    out.endl();
    labelled(out, "Collected male parents file :", orNone(parental, s.maleParentsFile));
    labelled(out, "Collected female parents file :", orNone(parental, s.femaleParentsFile));
    labelled(out, "Sample to generate pseudo-collected male parents :", orNone(!parental, s.maleSampleFile));
    labelled(out,
             "Sample to generate pseudo-collected female parents :", orNone(!parental, s.femaleSampleFile));
    labelled(out, "Sample to generate uncollected male parents :",
             orNone(s.estUncollectedMales != 0, s.uncollectedMaleSampleFile));
    labelled(out, "Sample to generate uncollected female parents :",
             orNone(s.estUncollectedFemales != 0, s.uncollectedFemaleSampleFile));
    labelled(out, "Name of loci file :", s.lociFile);
    if (file == ParameterFile::Sequence) labelled(out, "Offspring file :", s.paths.pseudoOffspring);
    labelled(out,
             parental ? "Size of collected male parental group :"
                      : "Size of pseudo-collected male parental group :",
             facts.sizeCM);
    labelled(out,
             parental ? "Size of collected female parental group :"
                      : "Size of pseudo-collected female parental group :",
             facts.sizeCF);
    labelled(out, "Size of uncollected male parental group :", facts.sizeUM);
    labelled(out, "Size of uncollected female parental group :", facts.sizeUF);
    out.text("Number of iterations :").tab(4).num(s.iterations).endl();
    out.text("Number of pseudo-offspring generated at each iteration :").tab(4).num(facts.produced()).endl();
    if (file == ParameterFile::SubsetsSummary) out.endl();
    if (file == ParameterFile::Sequence) {
        out.endl();
    } else {
        out.text("Error model").tab(2).num(s.pMinus2).tab().num(s.pMinus1).tab().num(s.pFocal).tab();
        out.num(s.pPlus1).tab().num(s.pPlus2).tab().endl();
    }
    if (file != ParameterFile::Detailed)
        out.text("Maximum offset tolerance :").tab(2).num(s.maxOffsetTolerance).endl();
    if (file != ParameterFile::SubsetsSummary) out.endl();
}

void writeUsedLociWithUnits(TextWriter& out, const ParentageData& data, bool emptyLineAfter) {
    out.text("Choice of loci :").tab(2);
    for (int l = 0; l < data.locusCount; ++l) {
        if (data.locusUsed[l] != 1) continue;
        out.text(data.locusNames[l]).tab().text(unitDistancePhrase(data.unitDistances[l])).endl().tab(2);
    }
    out.endl();
    if (emptyLineAfter) out.endl();
}

void writeAllLociJoined(TextWriter& out, const ParentageData& data) {
    out.text("Choice of loci :").tab(2);
    for (int l = 0; l < data.locusCount; ++l) {
        if (l > 0) out.text(" / ");
        out.text(data.locusNames[l]);
    }
    out.endl(2);
}

void writeClassDistribution(TextWriter& out, const SexedRunFacts& facts, ParameterFile file) {
    const bool subsets = file == ParameterFile::SubsetsSummary;
    out.text("DISTRIBUTION OF PSEUDO-OFFSPRING ACCORDING TO PARENTAL ORIGIN :").endl();
    out.text("MC x FC").tab().num(facts.classCounts[0]).tab();
    out.text(subsets ? "pseudo-offspring from a (pseudo)collected male and a (pseudo)collected female."
                     : "pseudo-offspring from a (pseudo)collected male and a (pseudo)collected female")
        .endl();
    out.text("MC x FU").tab().num(facts.classCounts[1]).tab();
    out.text(file == ParameterFile::Detailed
                 ? "pseudo-offspring from a (pseudo)collected male and a uncollected female"
                 : "pseudo-offspring from a (pseudo)collected male and an uncollected female")
        .endl();
    out.text("MU x FC").tab().num(facts.classCounts[2]).tab();
    out.text("pseudo-offspring from an uncollected male and a (pseudo)collected female").endl();
    out.text("MU x FU").tab().num(facts.classCounts[3]).tab();
    out.text("pseudo-offspring from an uncollected male and an uncollected female").endl();
    out.endl(2);
}

void writeUsedLociNames(TextWriter& out, const ParentageData& data) {
    for (int l = 0; l < data.locusCount; ++l)
        if (data.locusUsed[l] == 1) out.text(data.locusNames[l]).text(" ");
}

}  // namespace kivra
