#include "allocation/transmission_matrices.h"

#include <cstdlib>

#include "alleles/unit_distance.h"

namespace kivra {

std::unique_ptr<LocusModel> buildLocusModel(const AlleleRow& alleles, const ErrorModel& model) {
    auto m = std::make_unique<LocusModel>();
    m->alleles = alleles;
    m->alleleCount = alleleCountOf(alleles);
    m->unitDistance = unitDistanceOf(alleles);
    const int n = m->alleleCount;
    const int u = m->unitDistance;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double value = 0.0;
            switch (model.kind) {
                case ErrorModelKind::NoError:
                    value = i == j ? 1.0 : 0.0;
                    break;
                case ErrorModelKind::UniformError:
                    if (n == 1)
                        value = 1.0;
                    else
                        value = i == j ? 1.0 - model.epsilon : model.epsilon / (n - 1);
                    break;
                case ErrorModelKind::NonUniformError: {
                    if (i == j) {
                        value = model.pFocal;
                        break;
                    }
                    const int d = std::abs(alleles[i] - alleles[j]);
                    if (j < i)
                        value = d == u ? model.pMinus1 : d == 2 * u ? model.pMinus2 : 0.0;
                    else
                        value = d == u ? model.pPlus1 : d == 2 * u ? model.pPlus2 : 0.0;
                    if (j != i) m->distances[j < i ? j : j - 1] = d;
                    break;
                }
            }
            m->at(i, j) = value;
        }
    }
    return m;
}

void printLocusModel(TextWriter& out, const LocusModel& model, const std::string& locusName) {
    out.text("LOCUS ").text(locusName).text("  ").text(repeatLabel(model.unitDistance)).endl();
    for (int i = 0; i < model.alleleCount; ++i) {
        for (int j = 0; j < model.alleleCount; ++j) out.num(model.at(i, j)).tab();
        out.endl();
    }
    out.endl();
}

void buildLocusModels(ParentageData& data, const AlleleTable& rows, const ErrorModel& model) {
    for (int l = 0; l < data.locusCount; ++l) data.replaceLocusModel(l, buildLocusModel(rows[l], model));
}

void buildAndPrintLocusModels(ParentageData& data, const AlleleTable& rows, const ErrorModel& model,
                              TextWriter& out) {
    for (int l = 0; l < data.locusCount; ++l) {
        data.replaceLocusModel(l, buildLocusModel(rows[l], model));
        printLocusModel(out, *data.locusModels[l], data.locusNames[l]);
    }
    out.endl(3);
}

}  // namespace kivra
