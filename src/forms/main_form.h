#pragma once

#include <functional>
#include <memory>
#include <string>

#include "forms/allocation_setup_form.h"
#include "forms/form.h"

namespace kivra::forms {

inline constexpr const char* ProductDescription =
    "Genetic parentage allocation with microsatellite genotypes";
inline constexpr const char* SimulationsNotAvailable = "The simulation modes are not available yet.";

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

    // The setup form of the open allocation mode, or null when no mode is open.
    AllocationSetupForm* setupForm() const;
    AllocationFollowOns& allocationForms() { return followOns_; }
    AboutForm& aboutForm() { return about_; }

    std::string helpText() const override;

  protected:
    void onCommand(std::string_view id) override;
    void onClose() override;

  private:
    void openAllocation(bool sexed);
    void modeEnded(AllocationSetupForm& form);

    AllocationFollowOns followOns_;
    AboutForm about_;
    std::unique_ptr<AllocationSetupForm> setup_;
    std::unique_ptr<AllocationSetupForm> ended_;  // the form of the last opening, kept until the next one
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
