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

QChartView* chartView(QChart* chart) {
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(560, 360);
    return view;
}

QValueAxis* shareAxis(const QString& title) {
    auto* axis = new QValueAxis;
    axis->setRange(0.0, 1.0);
    axis->setTitleText(title);
    axis->setLabelFormat("%.2g");
    return axis;
}

QChartView* classSharesChart(const results::AllocationResults& results) {
    auto* set = new QBarSet("Share of offspring");
    QStringList labels;
    for (const results::ClassShare& c : results.classes) {
        *set << c.share;
        labels << qs(c.label);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    auto* chart = new QChart;
    chart->setTitle("Allocation classes");
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = shareAxis("Share of offspring");
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->hide();
    return chartView(chart);
}

// The point whose loci the chart names: the best subset of the size that answers a minimal-subsets
// run, else the best subset of all (nothing for a sequence).
std::optional<results::CorrectnessPoint> namedPoint(const results::SimulationResults& results) {
    if (results.curves.empty() || results.sizes.empty()) return std::nullopt;
    const auto& best = results.curves.front().points;
    const results::CorrectnessPoint* named = nullptr;
    for (const results::SubsetSize& s : results.sizes)
        if (s.answer)
            for (const auto& p : best)
                if (p.loci == s.size) named = &p;
    if (!named)
        for (const auto& p : best)
            if (!named || p.correctness > named->correctness) named = &p;
    return named ? std::optional<results::CorrectnessPoint>(*named) : std::nullopt;
}

// Correctness against the number of loci: a labelled tick for every number of loci, each curve with
// its standard error as a band, the criterion as a dashed line, and the loci of a point in its tooltip
// (and beside the point of the answer).
QChartView* correctnessCurveChart(const results::SimulationResults& results) {
    auto* chart = new QChart;
    chart->setTitle("Correctness against the number of loci");
    auto* x = new QValueAxis;
    x->setTitleText("Number of loci");
    x->setLabelFormat("%d");
    auto* y = shareAxis("Correct allocation decisions");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    int lowest = 0;
    int highest = 0;
    for (const results::CorrectnessCurve& curve : results.curves)
        for (const results::CorrectnessPoint& p : curve.points) {
            lowest = lowest == 0 ? p.loci : std::min(lowest, p.loci);
            highest = std::max(highest, p.loci);
        }
    if (lowest == 0) lowest = highest = 1;
    const QColor colours[] = {QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44)};
    int index = 0;
    for (const results::CorrectnessCurve& curve : results.curves) {
        const QColor colour = colours[index++ % 3];
        if (std::any_of(curve.points.begin(), curve.points.end(),
                        [](const auto& p) { return p.se.has_value(); })) {
            auto* upper = new QLineSeries;
            auto* lower = new QLineSeries;
            for (const results::CorrectnessPoint& p : curve.points) {
                const double se = p.se.value_or(0.0);
                upper->append(p.loci, std::min(1.0, p.correctness + se));
                lower->append(p.loci, std::max(0.0, p.correctness - se));
            }
            auto* band = new QAreaSeries(upper, lower);
            upper->setParent(band);  // the area does not own its boundaries
            lower->setParent(band);
            band->setName(qs(curve.name) + " \u00b1 standard error");
            QColor fill = colour;
            fill.setAlpha(70);
            band->setBrush(fill);
            band->setPen(QPen(fill, 1));
            chart->addSeries(band);
            band->attachAxis(x);
            band->attachAxis(y);
        }
        auto* line = new QLineSeries;
        line->setName(qs(curve.name));
        line->setPointsVisible(true);
        line->setPen(QPen(colour, 2));
        for (const results::CorrectnessPoint& p : curve.points) line->append(p.loci, p.correctness);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
        const std::vector<results::CorrectnessPoint> points = curve.points;
        QObject::connect(line, &QXYSeries::hovered, chart, [points](const QPointF& at, bool state) {
            if (!state) {
                QToolTip::hideText();
                return;
            }
            const auto nearest =
                std::min_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
                    return std::abs(a.loci - at.x()) < std::abs(b.loci - at.x());
                });
            if (nearest != points.end())
                QToolTip::showText(QCursor::pos(), qs(results::pointCaption(*nearest)));
        });
    }
    if (results.criterion) {
        auto* line = new QLineSeries;
        line->setName(QString("criterion %1").arg(*results.criterion));
        line->append(lowest, *results.criterion);
        line->append(highest, *results.criterion);
        QPen pen(Qt::DashLine);
        pen.setWidth(2);
        pen.setColor(Qt::darkRed);
        line->setPen(pen);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    if (const auto named = namedPoint(results)) {
        auto* marker = new QScatterSeries;
        marker->setName("named loci");
        const QPointF at(named->loci, named->correctness);
        marker->append(at);
        marker->setMarkerSize(11);
        marker->setColor(Qt::darkRed);
        chart->addSeries(marker);
        marker->attachAxis(x);
        marker->attachAxis(y);
        for (QLegendMarker* m : chart->legend()->markers(marker)) m->setVisible(false);
        // The loci above the point, on the side of the plot with room for them.
        auto* names = new QGraphicsSimpleTextItem(qs(named->names), chart);
        QObject::connect(chart, &QChart::plotAreaChanged, chart,
                         [chart, marker, names, at](const QRectF& area) {
                             const QPointF point = chart->mapToPosition(at, marker);
                             const QRectF box = names->boundingRect();
                             const double left =
                                 point.x() > area.center().x() ? point.x() - box.width() - 8 : point.x() + 8;
                             names->setPos(std::max(left, 0.0), point.y() - box.height() - 6);
                         });
    }
    // One labelled tick for every number of loci, the points half a step inside the ends.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(lowest);
    x->setTickInterval(1);
    x->setRange(lowest - 0.5, highest + 0.5);
    return chartView(chart);
}

// Each class as a box from mean - SD to mean + SD around the mean, whiskers at the lowest and highest
// iteration.
QChartView* classCorrectnessChart(const results::SimulationResults& results) {
    auto* series = new QBoxPlotSeries;
    series->setName("correctness over iterations");
    QStringList labels;
    for (const results::ClassCorrectness& c : results.classes) {
        auto* box = new QBoxSet(qs(c.label));
        const QString label =
            c.se ? QString("%1<br>%2 \u00b1 %3").arg(qs(c.label)).arg(c.mean, 0, 'g', 3).arg(*c.se, 0, 'g', 2)
                 : qs(c.label);
        box->setValue(QBoxSet::LowerExtreme, c.lowest);
        box->setValue(QBoxSet::LowerQuartile, std::max(c.lowest, c.mean - c.sd));
        box->setValue(QBoxSet::Median, c.mean);
        box->setValue(QBoxSet::UpperQuartile, std::min(c.highest, c.mean + c.sd));
        box->setValue(QBoxSet::UpperExtreme, c.highest);
        series->append(box);
        labels << label;
    }
    auto* chart = new QChart;
    chart->setTitle(
        "Correctness per class of pseudo-offspring (box: mean \u00b1 SD, whiskers: range over iterations; "
        "under "
        "each class: mean \u00b1 standard error)");
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = shareAxis("Frequency correct");
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->hide();
    return chartView(chart);
}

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
    results::AllocationResultsReading reading = results::readAllocationResults(folder);
    if (!reading.error.empty()) {
        message_->setText(qs(reading.error));
        return;
    }
    message_->setText(joined(reading.results.notes));

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Show"));
    filter_ = new QComboBox;
    for (const auto& [filter, label] : results::rowFilters(reading.results))
        filter_->addItem(
            QString("%1 (%2)").arg(qs(label)).arg(results::countMatching(reading.results, filter)),
            static_cast<int>(filter));
    row->addWidget(filter_);
    row->addStretch();
    layout->addLayout(row);

    views_->addTab(page, "Offspring");
    views_->addTab(classSharesChart(reading.results), "Allocation classes");

    auto* model = new AllocationTableModel(std::move(reading.results), page);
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
    const results::SimulationResultsReading reading = results::readSimulationResults(folder, sexed);
    if (!reading.error.empty()) {
        message_->setText(qs(reading.error));
        return;
    }
    message_->setText(joined(reading.results.notes));
    if (!reading.results.curves.empty())
        views_->addTab(correctnessCurveChart(reading.results), "Correctness by number of loci");
    if (!reading.results.classes.empty())
        views_->addTab(classCorrectnessChart(reading.results), "Correctness per class");
    if (reading.results.ranking) {
        ranking_ = new SubsetRankingView(*reading.results.ranking);
        views_->addTab(ranking_, "Subset ranking");
    }
}

// The run's locus statistics, when the folder has them.
void ResultsWindow::showLocusStatistics(const std::string& folder) {
    results::LocusStatisticsReading reading = results::readLocusStatistics(folder);
    if (!reading.present) return;
    if (!reading.error.empty()) {
        message_->setText(message_->text().isEmpty() ? qs(reading.error)
                                                     : message_->text() + '\n' + qs(reading.error));
        return;
    }
    views_->addTab(new LocusStatisticsView(std::move(reading.results)), results::LocusStatisticsTitle);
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
