#include "forms/cumulative_sequence_form.h"

#include "allocation/loci_choice.h"
#include "forms/allocation_setup_form.h"
#include "forms/help_text.h"
#include "forms/platform.h"
#include "input/form_checks.h"

namespace kivra::forms {
namespace {

constexpr int SlotsPerColumn = 13;

const char* nameOf(Mode mode) {
    switch (mode) {
        case Mode::AllocationNonSexed:
            return "cumulative-sequence-allocation-non-sexed";
        case Mode::AllocationSexed:
            return "cumulative-sequence-allocation-sexed";
        case Mode::SimulationNonSexed:
            return "cumulative-sequence-simulation-non-sexed";
        case Mode::SimulationSexed:
            return "cumulative-sequence-simulation-sexed";
    }
    return "cumulative-sequence";
}

bool isAllocation(Mode mode) {
    return mode == Mode::AllocationNonSexed || mode == Mode::AllocationSexed;
}

}  // namespace

std::string sequenceLocusId(int slot) {
    return "sequenceLocus" + std::to_string(slot);
}
std::string sequenceIndexId(int slot) {
    return "sequenceIndex" + std::to_string(slot);
}

CumulativeSequenceForm::CumulativeSequenceForm(Platform& platform, Mode mode)
    : Form(platform, nameOf(mode), "Cumulative Sequence"), mode_(mode), servesMode_(mode) {
    addField(makeField(FieldKind::Label, "heading", "Select indices of loci to build cumulative sequence",
                       {"", 0, 0}));
    addGroup({"sequence", "     Sequence of loci     ", 1, 0});
    addGroup({"buttons", "", 2, 0, 1, 1, false, true});
    constexpr int columns = (MaxLoci + SlotsPerColumn - 1) / SlotsPerColumn;
    for (int c = 0; c < columns; ++c) {
        addField(
            makeField(FieldKind::Label, "locusHeader" + std::to_string(c), "Locus", {"sequence", 0, 4 * c}));
        addField(makeField(FieldKind::Label, "indexHeader" + std::to_string(c), "Index",
                           {"sequence", 0, 4 * c + 2}));
    }
    for (int k = 0; k < MaxLoci; ++k) {
        const int row = 1 + k % SlotsPerColumn;
        const int column = 4 * (k / SlotsPerColumn);
        Field name = makeField(FieldKind::Text, sequenceLocusId(k), "", {"sequence", row, column});
        name.readOnly = true;
        name.width = 10;
        addField(std::move(name));
        addField(
            makeField(FieldKind::Label, "arrow" + std::to_string(k), "--- >", {"sequence", row, column + 1}));
        Field index = makeField(FieldKind::Integer, sequenceIndexId(k), "", {"sequence", row, column + 2});
        index.text = "0";
        index.width = 4;
        addField(std::move(index));
    }
    addField(makeField(FieldKind::Button, "back", "< --- Back", {"buttons", 0, 0}));
    addHelpButton("buttons", 0, 1);
    Field ok = makeField(FieldKind::Button, "ok", "OK", {"buttons", 0, 2});
    ok.defaultButton = true;
    addField(std::move(ok));
}

void CumulativeSequenceForm::fill(const ParentageData& data, Mode serves) {
    for (int k = 0; k < MaxLoci; ++k) {
        if (k < data.locusCount) {
            mutableField(sequenceLocusId(k)).text = data.locusNames[k];
            mutableField(sequenceIndexId(k)).text = std::to_string(k + 1);
        } else {
            mutableField(sequenceLocusId(k)).text.clear();
        }
    }
    sequenceLocusCount_ = data.locusCount;
    servesMode_ = serves;
}

std::string CumulativeSequenceForm::helpText() const {
    return cumulativeSequenceHelp();
}

void CumulativeSequenceForm::onCommand(std::string_view id) {
    if (id == "ok") confirm();
    if (id == "back") hide();
}

void CumulativeSequenceForm::confirm() {
    LociChoice loci;
    loci.cumulativeSequence = true;
    for (int k = 0; k < MaxLoci; ++k) {
        const std::optional<int> index = parseIntegerField(text(sequenceIndexId(k)));
        if (!index) {
            platform().message(*this, IntegerFieldMessage);
            return;
        }
        loci.sequenceIndices[k] = *index;
    }
    if (const std::string message = confirmSequence(loci.sequenceIndices, sequenceLocusCount_);
        !message.empty()) {
        platform().message(*this, message);
        return;
    }
    confirmedIndices_ = loci.sequenceIndices;
    hide();
    if (isAllocation(servesMode_)) {
        if (setup_) setup_->runEngine(loci);
    } else if (next_) {
        next_->show();
    }
}

}  // namespace kivra::forms
