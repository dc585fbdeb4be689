#pragma once

#include <functional>
#include <memory>
#include <string>

#include "forms/allocation_setup_form.h"
#include "forms/form.h"
#include "forms/nonsexed_simulation_forms.h"
#include "forms/sexed_simulation_forms.h"

namespace kivra::forms {

inline constexpr const char* ProductDescription =
    "Genetic parentage allocation with microsatellite genotypes";

// Shown once before the main form: product, description, authors and a picture; OK closes it.
class CreditsForm : public Form {
  public:
    CreditsForm(Platform& platform, std::function<void()> dismissed);
    std::string helpText() const override;

  protected:
    void onCommand(std::string_view id) override;
    void onClose() override;

  private:
    std::function<void()> dismissed_;
};

// Opened from the main form's system menu: product name and version, OK.
class AboutForm : public Form {
  public:
    explicit AboutForm(Platform& platform);
    std::string helpText() const override;

  protected:
    void onCommand(std::string_view id) override;
    void onClose() override;
};

// The main form: the project name and the four mode buttons. Closing it ends the program.
class MainForm : public Form {
  public:
    explicit MainForm(Platform& platform);
    ~MainForm() override;

    // The first form of the open mode, or null when no mode is open.
    ModeFirstForm* firstForm() const;
    // The same when the open mode is an allocation mode, or a simulation mode.
    AllocationSetupForm* setupForm() const;
    NonSexedSimulationSetupForm* nonSexedSimulationForm() const;
    SexedSimulationSetupForm* sexedSimulationForm() const;

    AllocationFollowOns& allocationForms() { return followOns_; }
    NonSexedSimulationForms& nonSexedSimulationForms() { return nonSexedForms_; }
    SexedSimulationForms& sexedSimulationForms() { return sexedForms_; }
    AboutForm& aboutForm() { return about_; }

    std::string helpText() const override;

  protected:
    void onCommand(std::string_view id) override;
    void onClose() override;

  private:
    void openMode(Mode mode);
    void openResults();
    void modeEnded(ModeFirstForm& form);

    AllocationFollowOns followOns_;
    NonSexedSimulationForms nonSexedForms_;
    SexedSimulationForms sexedForms_;
    AboutForm about_;
    std::unique_ptr<ModeFirstForm> first_;
    std::unique_ptr<ModeFirstForm> ended_;  // the form of the last opening, kept until the next one
};

// The program run: the credits form, then the main form until it closes.
class Application {
  public:
    explicit Application(Platform& platform);

    void start();

    CreditsForm& credits() { return credits_; }
    MainForm& mainForm() { return main_; }

  private:
    MainForm main_;
    CreditsForm credits_;
};

}  // namespace kivra::forms
