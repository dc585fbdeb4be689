#pragma once

#include <QWidget>

#include "results/subset_results.h"

class QComboBox;
class QTableView;

namespace kivra::gui {

// "Subset ranking.tsv" as a table: a click on a column title sorts by it (numbers by value), and
// "Size" shows the subsets of one size or of all, with the number of each.
class SubsetRankingView : public QWidget {
  public:
    explicit SubsetRankingView(results::SubsetRanking ranking, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }
    QComboBox* sizeFilter() const { return sizes_; }

  private:
    QTableView* table_ = nullptr;
    QComboBox* sizes_ = nullptr;
};

}  // namespace kivra::gui
