#pragma once

#include <array>

#include "simulation/sexed/sexed_scoring.h"

namespace kivra {

// Texts of one row of a decision table: the allocated parents (only on the first row of a group of
// rows with the same allocation, else nullptr) and the correct ones.
struct DecisionRowText {
    const char* allocated;
    const char* correct;
};

// The rows of each class's table (global = index 4, g1..g9), as the result files list them.
const DecisionRowText* decisionRowTexts(int table);
int decisionRowCount(int table);

}  // namespace kivra
