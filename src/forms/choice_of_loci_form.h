#pragma once

#include <string>

#include "allocation/run_settings.h"
#include "app/project.h"
#include "forms/form.h"
#include "model/parentage_data.h"

namespace kivra::forms {

class AllocationSetupForm;
class CumulativeSequenceForm;

std::string slotNameId(int slot);  // "slotName<k>", k = 0 .. MaxLoci - 1
std::string slotTickId(int slot);  // "slotTick<k>"

// The choice-of-loci form of a mode: "All loci", (allocation only) "Cumulative Sequence", and one name
// box and tick per locus slot. A singleton of the program run; its ticks survive openings of the mode.
class ChoiceOfLociForm : public Form {
  public:
    ChoiceOfLociForm(Platform& platform, Mode mode);

    Mode mode() const { return mode_; }
    bool offersCumulativeSequence() const;

    // Slot k shows the name of locus k (empty and disabled beyond the run's loci); the ticks keep their
    // values.
    void fill(const ParentageData& data);

    // Allocation modes: the setup form whose engine runs, and the Cumulative Sequence form.
    void setSetupForm(AllocationSetupForm* setup) { setup_ = setup; }
    void setSequenceForm(CumulativeSequenceForm* sequence) { sequence_ = sequence; }
    AllocationSetupForm* setupForm() const { return setup_; }
    CumulativeSequenceForm* sequenceForm() const { return sequence_; }
    // Simulation modes: the forms that Back and OK lead to.
    void setSimulationLinks(Form* previous, Form* next);

    // The choice as the ticks stand (All loci, the slot ticks).
    LociChoice choice() const;

    std::string helpText() const override;

  protected:
    void onCommand(std::string_view id) override;
    void onTicked(std::string_view id) override;

  private:
    void confirm();
    void back();
    void updateSlotTicks();

    Mode mode_;
    int locusCount_ = 0;
    AllocationSetupForm* setup_ = nullptr;
    CumulativeSequenceForm* sequence_ = nullptr;
    Form* previous_ = nullptr;
    Form* next_ = nullptr;
};

}  // namespace kivra::forms
