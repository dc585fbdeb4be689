#include "forms/simulation_form_builders.h"

#include "forms/simulation_forms.h"

namespace kivra::forms {
namespace {

constexpr int PathWidth = 40;

}  // namespace

std::unique_ptr<ChainForm> makeOneFileForm(Platform& platform, const OneFileFormTexts& t, std::string help) {
    auto form = std::make_unique<ChainForm>(platform, t.name, t.title, std::move(help));
    int row = 0;
    if (*t.heading) form->addHeading(t.heading, {"", row++, 0});
    form->addFrame({"files", "", row++, 0});
    form->addBox(FieldKind::Path, "inputFile", t.fileLabel, {"files", 0, 0}, "", PathWidth);
    if (*t.generatedLabel) {
        form->addReadOnlyPath("generatedFile", t.generatedLabel, {"files", 1, 0});
        form->addLabel("note", t.note, {"files", 2, 1});
    }
    form->addButtons(t.backLabel, row);
    return form;
}

std::unique_ptr<ChainForm> makePseudoOffspringForm(Platform& platform, bool sexed, std::string help) {
    auto form = std::make_unique<ChainForm>(
        platform, sexed ? "pseudo-offspring-simulation-sexed" : "pseudo-offspring-simulation-non-sexed",
        sexed ? "SIMULATION : SEXED" : "SIMULATIONS : NON-SEXED", std::move(help));
    form->addHeading("PSEUDO-OFFSPRING PRODUCTION AND ALLOCATION", {"", 0, 0});
    form->addFrame({"production", "Pseudo-offspring production", 1, 0});
    form->addBox(FieldKind::Integer, "pseudoOffspringCount",
                 "Number of pseudo-offspring generated at each iteration", {"production", 0, 0}, "0", 6);
    addErrorModelGroup(*form, "production", 1);
    form->addReadOnlyPath("pseudoOffspringFile", "Pseudo-offspring file", {"production", 4, 0, 5});
    form->addLabel("pseudoOffspringNote", "(renewed at each iteration)", {"production", 5, 1, 5});

    form->addFrame({"allocation", "Pseudo-offspring allocation", 2, 0});
    form->addBox(FieldKind::Integer, "maxOffsetTolerance", "Maximum offset tolerance", {"allocation", 0, 0},
                 "2", 6);
    form->addTick("keepMatrices", "Transmission matrices", {"allocation", 1, 0}, true);
    form->addReadOnlyPath("matricesFile", "", {"allocation", 1, 1});
    form->addButtons(sexed ? "<----  Back" : "<-----Back", 3);
    return form;
}

std::string partialFileId(int row) {
    return "partial" + std::to_string(row);
}

std::string keepPartialId(int row) {
    return "keepPartial" + std::to_string(row);
}

std::unique_ptr<ChainForm> makeOutputFilesForm(Platform& platform, bool sexed,
                                               const std::vector<PartialRow>& rows, std::string help) {
    auto form = std::make_unique<ChainForm>(
        platform, sexed ? "output-files-simulation-sexed" : "output-files-simulation-non-sexed",
        sexed ? "SIMULATIONS : SEXED" : "SIMULATION : NON-SEXED", std::move(help));
    form->addHeading("OUTPUT FILES", {"", 0, 0});
    form->addFrame({"outputs", "", 1, 0});
    form->addReadOnlyPath(
        "summaryFile",
        sexed ? "Summary file                    -------->" : "Summary file            -------->",
        {"outputs", 0, 0});
    form->addReadOnlyPath(
        "globalFile",
        sexed ? "Global results                   -------->" : "Global results           -------->",
        {"outputs", 1, 0});
    form->addLabel("weighing",
                   sexed ? "Global results are obtained by weighing (w) four partial results :"
                         : "Global results are obtained by weighing (w) three partial results :",
                   {"outputs", 2, 0, 4});
    form->addLabel("weightHeader", "Weight", {"outputs", 3, 2});
    form->addLabel("keepHeader", "keep in file", {"outputs", 3, 3});
    int row = 4;
    for (std::size_t k = 0; k < rows.size(); ++k, ++row) {
        form->addReadOnlyPath(partialFileId(static_cast<int>(k)), rows[k].label, {"outputs", row, 0});
        form->addLabel("weight" + std::to_string(k), rows[k].weight, {"outputs", row, 2});
        form->addTick(keepPartialId(static_cast<int>(k)), "", {"outputs", row, 3}, true);
    }
    form->addButtons("<-----Back", 2);
    return form;
}

}  // namespace kivra::forms
