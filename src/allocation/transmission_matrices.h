#pragma once

#include <memory>

#include "alleles/catalogue.h"
#include "model/error_model.h"
#include "model/locus_model.h"
#include "model/parentage_data.h"
#include "model/text_writer.h"

namespace kivra {

// The matrix of one locus over an allele row (a sorted catalogue row or a ladder row): row = position
// of the parent's allele, column = position of the observed allele.
std::unique_ptr<LocusModel> buildLocusModel(const AlleleRow& alleles, const ErrorModel& model);

// Printed form of one model: "LOCUS " name, two spaces, repeat label; its rows; an empty line.
void printLocusModel(TextWriter& out, const LocusModel& model, const std::string& locusName);

// Builds the model of every locus slot below locusCount (used or not) over its row of `rows` (the
// sorted catalogue of the run, or the allele ladder of a simulation).
void buildLocusModels(ParentageData& data, const AlleleTable& rows, const ErrorModel& model);

// The same, printing every model into the matrices file, then three more line ends.
void buildAndPrintLocusModels(ParentageData& data, const AlleleTable& rows, const ErrorModel& model,
                              TextWriter& out);

}  // namespace kivra
