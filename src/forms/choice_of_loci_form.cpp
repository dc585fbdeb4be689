#include "forms/choice_of_loci_form.h"

#include "allocation/loci_choice.h"
#include "forms/allocation_setup_form.h"
#include "forms/cumulative_sequence_form.h"
#include "forms/help_text.h"
#include "forms/platform.h"

namespace kivra::forms {
namespace {

constexpr int SlotsPerColumn = 13;

struct ModeTexts {
    const char* name;
    const char* title;
    const char* backLabel;
};

ModeTexts textsOf(Mode mode) {
    switch (mode) {
        case Mode::AllocationNonSexed:
            return {"choice-of-loci-allocation-non-sexed", "ALLOCATION : NON-SEXED", "<-----Back"};
        case Mode::AllocationSexed:
            return {"choice-of-loci-allocation-sexed", "ALLOCATION : SEXED", "<---  Back"};
        case Mode::SimulationNonSexed:
            return {"choice-of-loci-simulation-non-sexed", "SIMULATION : NON-SEXED", "<----  Back"};
        case Mode::SimulationSexed:
            return {"choice-of-loci-simulation-sexed", "SIMULATION : SEXED", "<-----Back"};
    }
    return {"choice-of-loci", "", ""};
}

}  // namespace

std::string slotNameId(int slot) {
    return "slotName" + std::to_string(slot);
}
std::string slotTickId(int slot) {
    return "slotTick" + std::to_string(slot);
}

ChoiceOfLociForm::ChoiceOfLociForm(Platform& platform, Mode mode)
    : Form(platform, textsOf(mode).name, textsOf(mode).title), mode_(mode) {
    addGroup({"choice", "  Choice of loci  ", 0, 0});
    addGroup({"buttons", "", 1, 0, 1, 1, false, true});
    addField(makeField(FieldKind::Tick, "allLoci", "All loci", {"choice", 0, 0, 2}));
    if (offersCumulativeSequence())
        addField(
            makeField(FieldKind::Tick, "cumulativeSequence", "Cumulative Sequence", {"choice", 0, 3, 4}));
    for (int k = 0; k < MaxLoci; ++k) {
        const int row = 1 + k % SlotsPerColumn;
        const int column = 3 * (k / SlotsPerColumn);
        Field name = makeField(FieldKind::Text, slotNameId(k), "", {"choice", row, column});
        name.readOnly = true;
        name.width = 10;
        addField(std::move(name));
        addField(makeField(FieldKind::Tick, slotTickId(k), "", {"choice", row, column + 1}));
    }
    addField(makeField(FieldKind::Button, "back", textsOf(mode).backLabel, {"buttons", 0, 0}));
    addHelpButton("buttons", 0, 1);
    Field ok = makeField(FieldKind::Button, "ok", "OK", {"buttons", 0, 2});
    ok.defaultButton = true;
    addField(std::move(ok));
}

bool ChoiceOfLociForm::offersCumulativeSequence() const {
    return mode_ == Mode::AllocationNonSexed || mode_ == Mode::AllocationSexed;
}

void ChoiceOfLociForm::fill(const ParentageData& data) {
    locusCount_ = data.locusCount;
    for (int k = 0; k < MaxLoci; ++k) {
        const bool locus = k < data.locusCount;
        mutableField(slotNameId(k)).text = locus ? data.locusNames[k] : "";
        // Slots beyond the loci of the file take no tick.
        mutableField(slotNameId(k)).enabled = locus;
        mutableField(slotTickId(k)).enabled = locus;
    }
}

void ChoiceOfLociForm::setSimulationLinks(Form* previous, Form* next) {
    previous_ = previous;
    next_ = next;
}

LociChoice ChoiceOfLociForm::choice() const {
    LociChoice c;
    c.allLoci = checked("allLoci");
    for (int k = 0; k < MaxLoci; ++k) c.lociChecked[k] = checked(slotTickId(k));
    return c;
}

std::string ChoiceOfLociForm::helpText() const {
    return choiceOfLociHelp(mode_);
}

void ChoiceOfLociForm::onCommand(std::string_view id) {
    if (id == "ok") confirm();
    if (id == "back") back();
}

void ChoiceOfLociForm::onTicked(std::string_view id) {
    if (id == "allLoci" || id == "cumulativeSequence") updateSlotTicks();
}

void ChoiceOfLociForm::updateSlotTicks() {
    // The slot ticks are hidden while "All loci" or "Cumulative Sequence" decides the loci; a cumulative
    // sequence also takes "All loci" out of play.
    const bool cumulative = offersCumulativeSequence() && checked("cumulativeSequence");
    const bool slotsShown = !checked("allLoci") && !cumulative;
    for (int k = 0; k < MaxLoci; ++k) mutableField(slotTickId(k)).visible = slotsShown;
    mutableField("allLoci").enabled = !cumulative;
}

void ChoiceOfLociForm::confirm() {
    if (!offersCumulativeSequence()) {
        if (!choosesSomeLocus(choice(), locusCount_)) {
            platform().message(*this, NoLocusChosenMessage);
            return;
        }
        hide();
        if (next_) next_->show();
        return;
    }
    if (checked("cumulativeSequence")) {
        if (sequence_) sequence_->show();
        return;
    }
    if (!choosesSomeLocus(choice(), locusCount_)) {
        platform().message(*this, NoLocusChosenMessage);
        return;
    }
    if (setup_) setup_->runEngine(choice());
}

void ChoiceOfLociForm::back() {
    hide();
    if (!offersCumulativeSequence() && previous_) previous_->show();
}

}  // namespace kivra::forms
