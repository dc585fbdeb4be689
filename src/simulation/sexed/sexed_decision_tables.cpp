#include "simulation/sexed/sexed_decision_tables.h"

namespace kivra {
namespace {

const DecisionRowText BothCollected[] = {
    {"male, female", "male, female"},
    {nullptr, "male"},
    {nullptr, "female"},
    {nullptr, "none"},
    {"male", "male"},
    {nullptr, "none"},
    {"female", "female"},
    {nullptr, "none"},
    {"none", "none"},
};
const DecisionRowText MaleCollected[] = {
    {"male, female", "male"}, {nullptr, "none"},  {"male", "male"},
    {nullptr, "none"},        {"female", "none"}, {"none", "none"},
};
const DecisionRowText FemaleCollected[] = {
    {"male, female", "female"}, {nullptr, "none"}, {"male", "none"},
    {"female", "female"},       {nullptr, "none"}, {"none", "none"},
};
const DecisionRowText NoneCollected[] = {
    {"male, female", "none"},
    {"male", "none"},
    {"female", "none"},
    {"none", "none"},
};

}  // namespace

const DecisionRowText* decisionRowTexts(int table) {
    switch (table) {
        case 1:
            return MaleCollected;
        case 2:
            return FemaleCollected;
        case 3:
            return NoneCollected;
        default:
            return BothCollected;
    }
}

int decisionRowCount(int table) {
    return table < SexedClassCount ? SexedDecisionRows[table] : GlobalDecisionRows;
}

}  // namespace kivra
