#pragma once

#include <memory>

#include "alleles/catalogue.h"
#include "model/locus_model.h"
#include "model/parentage_data.h"
#include "model/text_writer.h"

namespace kivra {

enum class ErrorModelKind { NoError = 1, UniformError = 2, NonUniformError = 3 };

struct ErrorModelParameters {
    ErrorModelKind kind = ErrorModelKind::NoError;
    double epsilon = 0.0;  // uniform error sum
    double pFocal = 0.0, pMinus1 = 0.0, pMinus2 = 0.0, pPlus1 = 0.0, pPlus2 = 0.0;

    static ErrorModelParameters noError() { return {}; }
    static ErrorModelParameters uniform(double e) { return {ErrorModelKind::UniformError, e}; }
};

inline constexpr double AllocationErrorSum = 0.02;

std::unique_ptr<LocusModel> buildLocusModel(const AlleleRow& alleles, const ErrorModelParameters& model);

// Printed form of one model: "LOCUS " name, two spaces, repeat label; its rows; an empty line.
void printLocusModel(TextWriter& out, const LocusModel& model, const std::string& locusName);

// Builds the model of every locus slot below locusCount (used or not) from alleleValues.
void buildLocusModels(ParentageData& data, const ErrorModelParameters& model);

// The same, printing every model into the matrices file, then three more line ends.
void buildAndPrintLocusModels(ParentageData& data, const ErrorModelParameters& model, TextWriter& out);

}  // namespace kivra
