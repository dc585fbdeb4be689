#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/simulation_checks.h"
#include "forms/chain_form.h"
#include "simulation/simulation_run.h"

namespace kivra::forms {

// What the forms of both simulation chains share: reading their boxes, the five-probability entry
// group, the "Simulations run with :" form and the progress line of a run.

inline constexpr const char* DecimalFieldMessage = "Please enter a number.";

// Reads an integer or decimal box of a form: a field to correct, with the message to show, when it
// holds none.
Result<int> readInteger(const Form& form, std::string_view id);
Result<double> readDecimal(const Form& form, std::string_view id);
// The same over the values a chain form kept at its last confirmation (0 when they hold none).
int confirmedInteger(const ChainForm& form, std::string_view id);
double confirmedDecimal(const ChainForm& form, std::string_view id);

// The five probabilities with the label "Error model  ------->" before them, "Focal allele" over the
// middle one and the example values under them, in rows row .. row + 2 of a group.
void addErrorModelGroup(ChainForm& form, const std::string& group, int row);
inline constexpr const char* ErrorModelIds[5] = {"pMinus2", "pMinus1", "pFocal", "pPlus1", "pPlus2"};
Result<ErrorModelEntry> readErrorModel(const Form& form);
ErrorModelEntry confirmedErrorModel(const ChainForm& form);

// Links the file forms of a chain, in order, to the pseudo-offspring form: Back on the first hides it
// (the first form is active again), on each later one and on the pseudo-offspring form it shows the form
// before; OK runs the form's check and, on the last file form, then `totals`.
struct FileStep {
    ChainForm* form;
    ChainForm::Check check;
};
void linkFileForms(const std::vector<FileStep>& steps, ChainForm& pseudoOffspring,
                   const ChainForm::Check& totals);

// The pseudo-offspring form's check: its boxes, then checkPseudoOffspringForm.
Status checkPseudoOffspringFields(const Form& form, bool sexed);

// The "Simulations run with :" form of a simulation mode: four strategies as radio choices, the
// correctness criterion (shown for minimal subsets) and the number of loci to start with (shown for
// both subset strategies), and the service file tick (unticked for the subset strategies unless the
// user ticks it). OK checks them whatever the strategy and goes on by the strategy chosen.
class StrategyForm : public ChainForm {
  public:
    StrategyForm(Platform& platform, bool sexed, std::string help);

    // The strategy chosen, none before the first choice.
    std::optional<LociStrategy> strategy() const;
    std::optional<LociStrategy> confirmedStrategy() const;

    // Where OK leads for each strategy: your choice of loci hides this form first; the others leave
    // it open beneath the next form.
    void setDestinations(Form* choiceOfLoci, Form* cumulativeSequence, Form* outputFiles);

  protected:
    void onTicked(std::string_view id) override;

  private:
    Status checkFields() const;
    void goOn();

    Form* choice_ = nullptr;
    Form* sequence_ = nullptr;
    Form* outputs_ = nullptr;
    bool serviceFileChosen_ = false;  // the user set the service file tick: strategies leave it alone
};

// The end of a simulation run: the engine's final message and, after a completed run, the answer of a
// subsets run (how many loci, and which), the seed the clock gave the run (when KIVRA_SEED did not
// give one) and the folder that holds the results, which the user may open from the message; then
// the results window.
void showSimulationEnd(Platform& platform, const Form& owner, const SimulationOutcome& outcome,
                       const std::string& projectName, std::uint32_t seed);

// Progress of a simulation run for the busy indicator: the loci set (subset, or sequence step) k of K
// when there are several, iteration i of n, and the time left as the elapsed time forecasts it.
class SimulationProgressText {
  public:
    explicit SimulationProgressText(LociStrategy strategy);
    // The line to show, and how far the run has got in thousandths.
    std::string line(std::uint64_t lociSet, std::uint64_t lociSetCount, int iteration, int iterations);
    int permille() const { return permille_; }

  private:
    LociStrategy strategy_;
    std::chrono::steady_clock::time_point start_;
    int permille_ = 0;
};

}  // namespace kivra::forms
