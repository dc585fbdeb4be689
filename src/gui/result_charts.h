#pragma once

#include <QChartView>
#include <QString>
#include <QValueAxis>
#include <optional>

#include "results/allocation_results.h"
#include "results/simulation_results.h"

namespace kivra::gui {

// A chart in a view of the results window, drawn without animation.
QChartView* chartView(QChart* chart);
// An axis of shares from 0 to 1.
QValueAxis* shareAxis(const QString& title);

// An allocation's offspring by class of allocation.
QChartView* classSharesChart(const results::AllocationResults& results);

// The point whose loci the chart names: the best subset of the size that answers a minimal-subsets
// run, else the best subset of all (nothing for a sequence).
std::optional<results::CorrectnessPoint> namedPoint(const results::SimulationResults& results);
QChartView* correctnessCurveChart(const results::SimulationResults& results);
QChartView* classCorrectnessChart(const results::SimulationResults& results);

}  // namespace kivra::gui
