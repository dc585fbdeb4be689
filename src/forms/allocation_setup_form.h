#pragma once

#include <functional>
#include <memory>
#include <string>

#include "allocation/allocation_engine.h"
#include "allocation/run_settings.h"
#include "app/project.h"
#include "forms/form.h"
#include "model/parentage_data.h"

namespace kivra::forms {

class ChoiceOfLociForm;
class CumulativeSequenceForm;

// The follow-on forms of the two allocation modes (choice of loci, cumulative sequence): one pair per
// mode for the whole program run, created hidden at the first successful confirmation of the mode's
// setup form and afterwards only shown and hidden.
class AllocationFollowOns {
  public:
    explicit AllocationFollowOns(Platform& platform);
    ~AllocationFollowOns();
    AllocationFollowOns(const AllocationFollowOns&) = delete;
    AllocationFollowOns& operator=(const AllocationFollowOns&) = delete;

    // Null until the mode's forms have been created.
    ChoiceOfLociForm* choice(bool sexed) const;
    CumulativeSequenceForm* sequence(bool sexed) const;

    // Creates the mode's forms, hidden, unless they exist already.
    void create(bool sexed);
    void hideAll(bool sexed);

  private:
    struct ModeForms {
        std::unique_ptr<ChoiceOfLociForm> choice;
        std::unique_ptr<CumulativeSequenceForm> sequence;
    };
    Platform& platform_;
    ModeForms forms_[2];
};

// Line shown under the busy indicator while an allocation pass runs, e.g.
// "No Error pass: offspring 120 / 240".
std::string allocationProgressText(AllocationPass pass, int done, int total);

// The first form of an allocation mode ("ALLOCATION : NON-SEXED" or "ALLOCATION : SEXED"). Made anew
// for each opening of the mode, with its own ParentageData; its fields start from their defaults.
class AllocationSetupForm : public Form {
  public:
    using EndedHandler = std::function<void(AllocationSetupForm&)>;

    AllocationSetupForm(Platform& platform, bool sexed, AllocationFollowOns& followOns);
    ~AllocationSetupForm() override;

    // Before the form is shown: the project name and the preset output paths.
    void open(const std::string& projectName, EndedHandler ended);

    bool sexed() const { return sexed_; }
    Mode mode() const { return sexed_ ? Mode::AllocationSexed : Mode::AllocationNonSexed; }
    const std::string& projectName() const { return projectName_; }
    const AllocationOutputPaths& outputPaths() const { return paths_; }
    // The run's data; null once the form has ended.
    const ParentageData* data() const { return data_.get(); }
    bool ended() const { return ended_; }

    // The allocation of the mode with the settings of the last successful confirmation and the given
    // loci; runs off the interface thread, then ends the mode and shows the final message.
    void runEngine(const LociChoice& loci);

    std::string helpText() const override;

  protected:
    void onCommand(std::string_view id) override;
    void onClose() override;

  private:
    void confirm();
    void end();
    void engineFinished(const AllocationOutcome& outcome);

    bool sexed_;
    AllocationFollowOns& followOns_;
    std::unique_ptr<ParentageData> data_;
    std::string projectName_;
    AllocationOutputPaths paths_;
    RunSettings confirmed_;
    EndedHandler endedHandler_;
    bool ended_ = false;
};

}  // namespace kivra::forms
