#pragma once

#include <QWidget>
#include <string>

#include "app/project.h"

class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;

namespace kivra::gui {

class SubsetRankingView;

// The results of a run, read from the files it wrote in its project folder: for an allocation a
// sortable, filterable table of offspring and a chart of the class shares; for a simulation the
// correctness against the number of loci, the correctness per class and, for the subset strategies,
// the ranking of every subset; for both the locus statistics when the folder holds them. A missing or
// damaged file is named in the window's message line.
class ResultsWindow : public QWidget {
  public:
    ResultsWindow(const std::string& projectFolder, Mode mode, QWidget* parent = nullptr);

    // Writes the picture of the view shown as `<base>.png` and `<base>.svg`; false when either fails.
    bool savePicture(const QString& base);

    QTabWidget* views() const { return views_; }
    QTableView* table() const { return table_; }  // null outside allocation results
    QComboBox* filter() const { return filter_; }
    QLabel* messageLine() const { return message_; }
    SubsetRankingView* ranking() const { return ranking_; }  // null outside subset runs

  private:
    void showAllocation(const std::string& folder);
    void showSimulation(const std::string& folder, bool sexed);
    void showLocusStatistics(const std::string& folder);
    void askAndSavePicture();

    QTabWidget* views_ = nullptr;
    QTableView* table_ = nullptr;
    QComboBox* filter_ = nullptr;
    QLabel* message_ = nullptr;
    SubsetRankingView* ranking_ = nullptr;
};

}  // namespace kivra::gui
