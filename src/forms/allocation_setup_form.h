#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "allocation/allocation_engine.h"
#include "allocation/run_settings.h"
#include "app/project.h"
#include "forms/mode_first_form.h"
#include "model/parentage_data.h"
#include "model/result.h"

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

    // What was typed and ticked on the mode's setup form when it last ended (nothing before), so that
    // the next opening shows it again.
    const FormEntries* setupEntries(bool sexed) const;
    void keepSetupEntries(bool sexed, FormEntries entries);

  private:
    struct ModeForms {
        std::unique_ptr<ChoiceOfLociForm> choice;
        std::unique_ptr<CumulativeSequenceForm> sequence;
        std::optional<FormEntries> setupEntries;
    };
    Platform& platform_;
    ModeForms forms_[2];
};

inline constexpr const char* OpenFolderLabel = "Open folder";

// The full path of the project folder, as the final message shows it.
std::string projectFolderPath(const std::string& projectName);

// The first form of an allocation mode ("ALLOCATION : NON-SEXED" or "ALLOCATION : SEXED").
class AllocationSetupForm : public ModeFirstForm {
  public:
    AllocationSetupForm(Platform& platform, bool sexed, AllocationFollowOns& followOns);
    ~AllocationSetupForm() override;

    bool sexed() const { return sexed_; }
    const AllocationOutputPaths& outputPaths() const { return paths_; }

    // The allocation of the mode with the settings of the last successful confirmation and the given
    // loci; runs off the interface thread, then ends the mode and shows the final message.
    void runEngine(const LociChoice& loci);

    std::string helpText() const override;

  protected:
    // The preset output paths; the entries of the mode's last opening come back.
    void opened() override;
    void hideFollowOns() override;
    void onCommand(std::string_view id) override;

  private:
    void confirm();
    // The settings the form gives, before its files are checked; or the message of what it refused.
    Result<RunSettings> formSettings() const;
    // The choice of loci that follows a confirmation, with the cumulative sequence behind it.
    void showChoiceOfLoci();
    void engineFinished(const AllocationOutcome& outcome);

    bool sexed_;
    AllocationFollowOns& followOns_;
    AllocationOutputPaths paths_;
    RunSettings confirmed_;
    std::vector<std::string> warnings_;  // about the input files of the last successful confirmation
};

}  // namespace kivra::forms
