#pragma once

#include <QWidget>

#include "results/locus_statistics_results.h"

class QChartView;
class QComboBox;
class QTableWidget;

namespace kivra::gui {

// The "Locus statistics" tab of the results window: the table of the run's loci (flagged loci
// highlighted) and a bar chart of PIC or NE_PP per locus of one set of individuals, the flagged loci in
// their own colour.
class LocusStatisticsView : public QWidget {
  public:
    explicit LocusStatisticsView(results::LocusStatisticsResults results, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QComboBox* figure() const { return figure_; }
    QComboBox* set() const { return set_; }
    QChartView* chart() const { return chart_; }

  private:
    void redrawChart();

    results::LocusStatisticsResults results_;
    QTableWidget* table_ = nullptr;
    QComboBox* figure_ = nullptr;
    QComboBox* set_ = nullptr;
    QChartView* chart_ = nullptr;
};

}  // namespace kivra::gui
