#include "gui/results_window.h"

#include <QAbstractTableModel>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSortFilterProxyModel>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <optional>

#include "gui/locus_statistics_view.h"
#include "gui/result_charts.h"
#include "gui/subset_ranking_view.h"
#include "results/allocation_results.h"
#include "results/locus_statistics_results.h"
#include "results/simulation_results.h"

namespace kivra::gui {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

class AllocationTableModel : public QAbstractTableModel {
  public:
    explicit AllocationTableModel(results::AllocationResults results, QObject* parent)
        : QAbstractTableModel(parent),
          results_(std::move(results)),
          columns_(results::allocationColumns(results_)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(results_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::BackgroundRole && results_.hasConfidence)
            return shade(results::rowConfidence(row(index.row())));
        if (role != Qt::DisplayRole) return {};
        return qs(results::allocationCell(row(index.row()), static_cast<std::size_t>(index.column())));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return qs(columns_.at(static_cast<std::size_t>(section)));
    }
    const results::AllocationRow& row(int r) const { return results_.rows.at(static_cast<std::size_t>(r)); }

  private:
    // Rows by the weakest confidence of their named parents: green at 95%, yellow at 80%, red below.
    static QVariant shade(results::RowConfidence c) {
        switch (c) {
            case results::RowConfidence::Confident95:
                return QColor(200, 235, 200);
            case results::RowConfidence::Confident80:
                return QColor(250, 240, 190);
            case results::RowConfidence::Unconfident:
                return QColor(245, 205, 200);
            case results::RowConfidence::NoParent:
                break;
        }
        return {};
    }

    results::AllocationResults results_;
    std::vector<std::string> columns_;
};

class AllocationFilterModel : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setRowFilter(results::RowFilter filter) {
        filter_ = filter;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
        const auto* model = static_cast<const AllocationTableModel*>(sourceModel());
        return results::rowMatches(model->row(sourceRow), filter_);
    }
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        return results::cellLess(left.data().toString().toStdString(), right.data().toString().toStdString());
    }

  private:
    results::RowFilter filter_ = results::RowFilter::All;
};

QString joined(const std::vector<std::string>& notes) {
    QStringList lines;
    for (const auto& n : notes) lines << qs(n);
    return lines.join('\n');
}

}  // namespace

ResultsWindow::ResultsWindow(const std::string& projectFolder, Mode mode, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString("Results - %1").arg(qs(projectFolder)));
    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel;
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message_);
    views_ = new QTabWidget;
    layout->addWidget(views_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton("Save picture");
    connect(save, &QPushButton::clicked, this, [this] { askAndSavePicture(); });
    buttons->addWidget(save);
    auto* close = new QPushButton("Close");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    if (mode == Mode::AllocationNonSexed || mode == Mode::AllocationSexed)
        showAllocation(projectFolder);
    else
        showSimulation(projectFolder, mode == Mode::SimulationSexed);
    showLocusStatistics(projectFolder);
    message_->setVisible(!message_->text().isEmpty());
    save->setEnabled(views_->count() > 0);
    resize(900, 560);
}

void ResultsWindow::showAllocation(const std::string& folder) {
    Result<results::AllocationResults> reading = results::readAllocationResults(folder);
    if (!reading) {
        message_->setText(qs(reading.message()));
        return;
    }
    results::AllocationResults& allocation = reading.value();
    message_->setText(joined(allocation.notes));

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Show"));
    filter_ = new QComboBox;
    for (const auto& [filter, label] : results::rowFilters(allocation))
        filter_->addItem(QString("%1 (%2)").arg(qs(label)).arg(results::countMatching(allocation, filter)),
                         static_cast<int>(filter));
    row->addWidget(filter_);
    row->addStretch();
    layout->addLayout(row);

    views_->addTab(page, "Offspring");
    views_->addTab(classSharesChart(allocation), "Allocation classes");

    auto* model = new AllocationTableModel(std::move(allocation), page);
    auto* proxy = new AllocationFilterModel(page);
    proxy->setSourceModel(model);
    table_ = new QTableView;
    table_->setModel(proxy);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // file order until the user sorts
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(table_, 1);
    connect(filter_, &QComboBox::currentIndexChanged, proxy, [this, proxy](int) {
        proxy->setRowFilter(static_cast<results::RowFilter>(filter_->currentData().toInt()));
    });
}

void ResultsWindow::showSimulation(const std::string& folder, bool sexed) {
    const Result<results::SimulationResults> reading = results::readSimulationResults(folder, sexed);
    if (!reading) {
        message_->setText(qs(reading.message()));
        return;
    }
    const results::SimulationResults& simulation = reading.value();
    message_->setText(joined(simulation.notes));
    if (!simulation.curves.empty())
        views_->addTab(correctnessCurveChart(simulation), "Correctness by number of loci");
    if (!simulation.classes.empty())
        views_->addTab(classCorrectnessChart(simulation), "Correctness per class");
    if (simulation.ranking) {
        ranking_ = new SubsetRankingView(*simulation.ranking);
        views_->addTab(ranking_, "Subset ranking");
    }
}

// The run's locus statistics, when the folder has them.
void ResultsWindow::showLocusStatistics(const std::string& folder) {
    Result<std::optional<results::LocusStatisticsResults>> reading = results::readLocusStatistics(folder);
    if (!reading) {
        message_->setText(message_->text().isEmpty() ? qs(reading.message())
                                                     : message_->text() + '\n' + qs(reading.message()));
        return;
    }
    if (!reading.value()) return;
    views_->addTab(new LocusStatisticsView(std::move(*reading.value())), results::LocusStatisticsTitle);
}

bool ResultsWindow::savePicture(const QString& base) {
    QWidget* view = views_->currentWidget();
    if (!view) return false;
    const bool png = view->grab().save(base + ".png", "PNG");
    QSvgGenerator svg;
    svg.setFileName(base + ".svg");
    svg.setSize(view->size());
    svg.setViewBox(QRect(QPoint(0, 0), view->size()));
    svg.setTitle(views_->tabText(views_->currentIndex()));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    view->render(&painter);
    return painter.end() && png;
}

void ResultsWindow::askAndSavePicture() {
    QString chosen =
        QFileDialog::getSaveFileName(this, "Save picture", QString(), "PNG and SVG pictures (*.png *.svg)");
    if (chosen.isEmpty()) return;
    if (chosen.endsWith(".png", Qt::CaseInsensitive) || chosen.endsWith(".svg", Qt::CaseInsensitive))
        chosen.chop(4);
    message_->setText(savePicture(chosen) ? QString("Saved %1.png and %1.svg").arg(chosen)
                                          : QString("Cannot write %1.png or %1.svg").arg(chosen));
    message_->setVisible(true);
}

}  // namespace kivra::gui
