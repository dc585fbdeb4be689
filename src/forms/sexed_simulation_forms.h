#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/simulation_checks.h"
#include "forms/chain_form.h"
#include "forms/mode_first_form.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra::forms {

class ChoiceOfLociForm;
class CumulativeSequenceForm;
class StrategyForm;

// The follow-on forms of the sexed simulation, one of each for the whole program run: created hidden
// at the first successful confirmation of the mode's first form, then only shown and hidden.
class SexedSimulationForms {
  public:
    explicit SexedSimulationForms(Platform& platform);
    ~SexedSimulationForms();
    SexedSimulationForms(const SexedSimulationForms&) = delete;
    SexedSimulationForms& operator=(const SexedSimulationForms&) = delete;

    bool created() const { return parental != nullptr; }
    // What was typed and chosen on the first form when it last ended, for the next opening.
    std::optional<FormEntries> firstFormEntries;

    void create();
    void hideAll();

    std::unique_ptr<ChainForm> parental;     // "SIMULATION : SEXED : PARENTAL"
    std::unique_ptr<ChainForm> preParental;  // "SIMULATION : SEXED : PRE-PARENTAL"
    std::unique_ptr<ChainForm> uncollectedMales;
    std::unique_ptr<ChainForm> uncollectedFemales;
    std::unique_ptr<ChainForm> pseudoOffspring;
    std::unique_ptr<StrategyForm> strategy;
    std::unique_ptr<ChoiceOfLociForm> choice;
    std::unique_ptr<CumulativeSequenceForm> sequence;
    std::unique_ptr<ChainForm> outputFiles;

  private:
    Platform& platform_;
};

// The first form of the sexed simulation ("SIMULATIONS : SEXED"): procedure, the four estimated
// numbers of parents, names of loci file, iterations.
class SexedSimulationSetupForm : public ModeFirstForm {
  public:
    SexedSimulationSetupForm(Platform& platform, SexedSimulationForms& forms);
    ~SexedSimulationSetupForm() override;

    // The settings of the chain as confirmed, form by form.
    SexedSimulationSettings settings() const;
    // Runs the simulation off the interface thread, then ends the mode with the final message.
    void runEngine();

    std::string helpText() const override;

  protected:
    void opened() override;
    void hideFollowOns() override;
    void onCommand(std::string_view id) override;
    void onTicked(std::string_view id) override;

  private:
    void confirm();
    void updateEstimateFields();
    void linkChain();

    SexedSimulationForms& forms_;
    SexedFirstForm confirmed_;
    std::vector<std::string> locusNames_;  // read at the last successful confirmation
};

}  // namespace kivra::forms
