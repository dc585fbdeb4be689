#pragma once

#include <string>

#include "app/project.h"

namespace kivra::forms {

// The help that F1 and the Help buttons open, one text per kind of form (Markdown).
std::string mainHelp();
std::string allocationSetupHelp(bool sexed);
std::string choiceOfLociHelp(Mode mode);
std::string cumulativeSequenceHelp();
// Every form of a simulation chain.
std::string simulationHelp(bool sexed);

}  // namespace kivra::forms
