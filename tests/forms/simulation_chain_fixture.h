// The forms of a simulation chain, and a fixture that opens a mode and walks its chain through a
// recording platform.
#pragma once

#include <string>
#include <vector>

#include "forms/chain_form.h"
#include "forms/choice_of_loci_form.h"
#include "forms/cumulative_sequence_form.h"
#include "forms/simulation_form_builders.h"
#include "forms/simulation_forms.h"
#include "forms_fixture.h"

namespace kivra::test {

using Names = std::vector<std::string>;

// The forms of one simulation mode, whichever it is.
struct Chain {
    forms::ModeFirstForm* first = nullptr;
    std::vector<forms::Form*> followOns;  // every follow-on form, in chain order
    forms::ChainForm* pseudoOffspring = nullptr;
    forms::StrategyForm* strategy = nullptr;
    forms::ChoiceOfLociForm* choice = nullptr;
    forms::CumulativeSequenceForm* sequence = nullptr;
    forms::ChainForm* outputFiles = nullptr;

    Names shown() const {
        Names names;
        for (forms::Form* f : followOns)
            if (f->isShown()) names.push_back(f->name());
        return names;
    }
    forms::Form* onlyShown() const {
        forms::Form* found = nullptr;
        for (forms::Form* f : followOns)
            if (f->isShown()) found = found ? nullptr : f;
        return found;
    }
};

struct FirstFormEntries {
    bool sexed = false;
    bool parental = false;
    bool preParental = false;
    // Non-sexed: nPC, nU. Sexed: collected males, uncollected males, collected females, uncollected females.
    std::vector<std::string> estimates;
    std::string lociFile = "loci.txt";
    std::string iterations = "1";
};

class SimulationFixture : public FormsFixture {
  public:
    // Opens the mode and fills its first form; the first form is then shown.
    void open(const FirstFormEntries& e, const std::string& project = "P") {
        main().edit("projectName", project);
        main().press(e.sexed ? "simulationSexed" : "simulationNonSexed");
        forms::ModeFirstForm& first = *main().firstForm();
        if (e.parental) first.choose("parental");
        if (e.preParental) first.choose("preParental");
        const char* const nonSexed[] = {"pseudoCollected", "uncollected"};
        const char* const sexed[] = {"collectedMales", "uncollectedMales", "collectedFemales",
                                     "uncollectedFemales"};
        for (std::size_t k = 0; k < e.estimates.size(); ++k)
            first.edit(e.sexed ? sexed[k] : nonSexed[k], e.estimates[k]);
        first.edit("lociFile", e.lociFile);
        first.edit("iterations", e.iterations);
    }
    void confirm(const FirstFormEntries& e, const std::string& project = "P") {
        open(e, project);
        main().firstForm()->press("ok");
    }

    Chain chain(bool sexed) {
        Chain c;
        c.first = main().firstForm();
        if (sexed) {
            forms::SexedSimulationForms& s = main().sexedSimulationForms();
            c.followOns = {s.parental.get(),         s.preParental.get(),
                           s.uncollectedMales.get(), s.uncollectedFemales.get(),
                           s.pseudoOffspring.get(),  s.strategy.get(),
                           s.choice.get(),           s.sequence.get(),
                           s.outputFiles.get()};
            c.pseudoOffspring = s.pseudoOffspring.get();
            c.strategy = s.strategy.get();
            c.choice = s.choice.get();
            c.sequence = s.sequence.get();
            c.outputFiles = s.outputFiles.get();
        } else {
            forms::NonSexedSimulationForms& n = main().nonSexedSimulationForms();
            c.followOns = {n.parental.get(),        n.preParental.get(), n.uncollected.get(),
                           n.pseudoOffspring.get(), n.strategy.get(),    n.choice.get(),
                           n.sequence.get(),        n.outputFiles.get()};
            c.pseudoOffspring = n.pseudoOffspring.get();
            c.strategy = n.strategy.get();
            c.choice = n.choice.get();
            c.sequence = n.sequence.get();
            c.outputFiles = n.outputFiles.get();
        }
        return c;
    }

    // Gives a file form of the chain valid files (every sample is the parents file).
    static void fillFiles(forms::Form& form) {
        for (const char* id :
             {"inputFile", "maleParentsFile", "femaleParentsFile", "maleSampleFile", "femaleSampleFile"})
            if (form.has(id)) form.edit(id, "parents.txt");
    }
    static void fillPseudoOffspring(forms::Form& form) {
        form.edit("pseudoOffspringCount", "10");
        const char* const p[] = {"0.002", "0.008", "0.980", "0.008", "0.002"};
        for (int k = 0; k < 5; ++k) form.edit(forms::ErrorModelIds[k], p[k]);
    }

    // Confirms the first form, then every file form that shows up, until the pseudo-offspring form is
    // shown; returns the names of the file forms met.
    Names walkToPseudoOffspring(const FirstFormEntries& e) {
        confirm(e);
        Chain c = chain(e.sexed);
        Names met;
        for (forms::Form* f = c.onlyShown(); f && f != c.pseudoOffspring && met.size() < 10;
             f = c.onlyShown()) {
            met.push_back(f->name());
            fillFiles(*f);
            f->press("ok");
        }
        return met;
    }
    // Goes on to the strategy form.
    Chain walkToStrategy(const FirstFormEntries& e) {
        walkToPseudoOffspring(e);
        Chain c = chain(e.sexed);
        fillPseudoOffspring(*c.pseudoOffspring);
        c.pseudoOffspring->press("ok");
        return c;
    }
    std::string lastMessage() const {
        for (auto it = platform.log.rbegin(); it != platform.log.rend(); ++it)
            if (it->rfind("message ", 0) == 0) return it->substr(it->find(": ") + 2);
        return "";
    }
};

inline std::string nonSexedName(const std::string& form) {
    return form + "-simulation-non-sexed";
}
inline std::string sexedName(const std::string& form) {
    return form + "-simulation-sexed";
}

}  // namespace kivra::test
