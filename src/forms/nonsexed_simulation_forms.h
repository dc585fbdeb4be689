#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/simulation_checks.h"
#include "forms/chain_form.h"
#include "forms/mode_first_form.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"

namespace kivra::forms {

class ChoiceOfLociForm;
class CumulativeSequenceForm;
class StrategyForm;

// The follow-on forms of the non-sexed simulation, one of each for the whole program run: created
// hidden at the first successful confirmation of the mode's first form, then only shown and hidden.
class NonSexedSimulationForms {
  public:
    explicit NonSexedSimulationForms(Platform& platform);
    ~NonSexedSimulationForms();
    NonSexedSimulationForms(const NonSexedSimulationForms&) = delete;
    NonSexedSimulationForms& operator=(const NonSexedSimulationForms&) = delete;

    bool created() const { return parental != nullptr; }
    // What was typed and chosen on the first form when it last ended, for the next opening.
    std::optional<FormEntries> firstFormEntries;

    void create();
    void hideAll();

    std::unique_ptr<ChainForm> parental;     // "SIMULATION : NON-SEXED : PARENTAL"
    std::unique_ptr<ChainForm> preParental;  // "SIMULATION : NON-SEXED : PRE-PARENTAL"
    std::unique_ptr<ChainForm> uncollected;  // "GENERATION OF UNCOLLECTED PARENTS"
    std::unique_ptr<ChainForm> pseudoOffspring;
    std::unique_ptr<StrategyForm> strategy;
    std::unique_ptr<ChoiceOfLociForm> choice;
    std::unique_ptr<CumulativeSequenceForm> sequence;
    std::unique_ptr<ChainForm> outputFiles;

  private:
    Platform& platform_;
};

// The first form of the non-sexed simulation ("SIMULATIONS: NON-SEXED"): procedure, estimated numbers
// of pseudo-collected and uncollected parents, names of loci file, iterations.
class NonSexedSimulationSetupForm : public ModeFirstForm {
  public:
    NonSexedSimulationSetupForm(Platform& platform, NonSexedSimulationForms& forms);
    ~NonSexedSimulationSetupForm() override;

    // The settings of the chain as confirmed, form by form.
    NonSexedSimulationSettings settings() const;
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

    NonSexedSimulationForms& forms_;
    NonSexedFirstForm confirmed_;
    std::uint32_t seed_ = 0;
    std::vector<std::string> locusNames_;  // read at the last successful confirmation
};

}  // namespace kivra::forms
