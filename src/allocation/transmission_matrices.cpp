#include "allocation/transmission_matrices.h"

#include <cstdlib>

#include "alleles/unit_distance.h"

namespace kivra {

namespace {

// Fills a model whose cells outside its alleleCount x alleleCount square are all 0.
void fillLocusModel(LocusModel* m, const AlleleRow& alleles, const ErrorModel& model) {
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
        int start = 0;
        while (start + 1 < n && m->at(i, start) == 0) ++start;
        m->walkStart[i] = static_cast<std::uint8_t>(start);
    }
}

// Makes m a fresh model again: every cell it filled and every distance back to 0.
void clearLocusModel(LocusModel& m) {
    const int n = m.alleleCount;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m.at(i, j) = 0.0;
    m.distances.fill(0);
    m.lastDifference = 0;
    m.walkStart.fill(0);
}

}  // namespace

std::unique_ptr<LocusModel> buildLocusModel(const AlleleRow& alleles, const ErrorModel& model) {
    auto m = std::make_unique<LocusModel>();
    fillLocusModel(m.get(), alleles, model);
    return m;
}

// A table's models are rebuilt in place (pass after pass, 80 kB each): only the cells a model filled
// are cleared, not the whole matrix.
void rebuildLocusModel(ParentageData& data, int l, const AlleleRow& alleles, const ErrorModel& model) {
    LocusModel* m = data.locusModels[l].get();
    if (!m) {
        data.replaceLocusModel(l, buildLocusModel(alleles, model));
        return;
    }
    clearLocusModel(*m);
    fillLocusModel(m, alleles, model);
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
    for (int l = 0; l < data.locusCount; ++l) rebuildLocusModel(data, l, rows[l], model);
}

void buildAndPrintLocusModels(ParentageData& data, const AlleleTable& rows, const ErrorModel& model,
                              TextWriter& out) {
    for (int l = 0; l < data.locusCount; ++l) {
        rebuildLocusModel(data, l, rows[l], model);
        printLocusModel(out, *data.locusModels[l], data.locusNames[l]);
    }
    out.endl(3);
}

}  // namespace kivra
