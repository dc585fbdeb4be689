#pragma once

#include <array>
#include <string>

#include "app/project.h"
#include "forms/form.h"
#include "model/capacities.h"
#include "model/parentage_data.h"

namespace kivra::forms {

class AllocationSetupForm;

std::string sequenceLocusId(int slot);  // "sequenceLocus<k>", k = 0 .. MaxLoci - 1
std::string sequenceIndexId(int slot);  // "sequenceIndex<k>"

// The Cumulative Sequence form of a mode: one locus name and one index box per slot. A singleton of the
// program run; the indices keep their values except that each setup confirmation resets the run's
// slots to the file order.
class CumulativeSequenceForm : public Form {
  public:
    CumulativeSequenceForm(Platform& platform, Mode mode);

    Mode mode() const { return mode_; }
    Mode servesMode() const { return servesMode_; }
    int sequenceLocusCount() const { return sequenceLocusCount_; }

    // Slot k < locusCount shows locus k with index k + 1; the other slots show no name and keep their
    // index. The form then serves `serves`.
    void fill(const ParentageData& data, Mode serves);

    void setSetupForm(AllocationSetupForm* setup) { setup_ = setup; }
    AllocationSetupForm* setupForm() const { return setup_; }
    // Simulation modes: the form that OK leads to, and the indices of the last successful OK.
    void setNextForm(Form* next) { next_ = next; }
    const std::array<int, MaxLoci>& confirmedIndices() const { return confirmedIndices_; }

    std::string helpText() const override;

  protected:
    void onCommand(std::string_view id) override;

  private:
    void confirm();

    Mode mode_;
    Mode servesMode_;
    int sequenceLocusCount_ = 0;
    AllocationSetupForm* setup_ = nullptr;
    Form* next_ = nullptr;
    std::array<int, MaxLoci> confirmedIndices_{};
};

}  // namespace kivra::forms
