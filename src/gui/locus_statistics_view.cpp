#include "gui/locus_statistics_view.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace kivra::gui {
namespace {

const QColor FlaggedColour(200, 60, 40);
const QColor FlaggedRowColour(250, 222, 215);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

LocusStatisticsView::LocusStatisticsView(results::LocusStatisticsResults results, QWidget* parent)
    : QWidget(parent), results_(std::move(results)) {
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical);
    layout->addWidget(splitter, 1);

    table_ =
        new QTableWidget(static_cast<int>(results_.rows.size()), static_cast<int>(results_.columns.size()));
    QStringList titles;
    for (const std::string& c : results_.columns) titles << qs(c);
    table_->setHorizontalHeaderLabels(titles);
    for (std::size_t r = 0; r < results_.rows.size(); ++r)
        for (std::size_t c = 0; c < results_.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(qs(results_.rows[r][c]));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (c > 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (results_.flaggedRows[r]) item->setBackground(FlaggedRowColour);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    splitter->addWidget(table_);

    auto* chartPage = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Chart"));
    figure_ = new QComboBox;
    for (const auto& [figure, label] : results::locusFigures())
        figure_->addItem(qs(label), static_cast<int>(figure));
    row->addWidget(figure_);
    row->addWidget(new QLabel("of the"));
    set_ = new QComboBox;
    for (const results::LocusSet& s : results_.sets) set_->addItem(qs(s.genotypes));
    row->addWidget(set_);
    row->addStretch();
    chartLayout->addLayout(row);
    chart_ = new QChartView(new QChart);
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(560, 300);
    chartLayout->addWidget(chart_, 1);
    splitter->addWidget(chartPage);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    connect(figure_, &QComboBox::currentIndexChanged, this, [this](int) { redrawChart(); });
    connect(set_, &QComboBox::currentIndexChanged, this, [this](int) { redrawChart(); });
    redrawChart();
}

// One bar per locus, stacked from two sets so that each bar takes the colour of its flag.
void LocusStatisticsView::redrawChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    const int setIndex = set_->currentIndex();
    if (setIndex >= 0 && setIndex < static_cast<int>(results_.sets.size())) {
        const results::LocusSet& set = results_.sets[static_cast<std::size_t>(setIndex)];
        const auto figure = static_cast<results::LocusFigure>(figure_->currentData().toInt());
        const QString name = figure_->currentText();
        auto* plain = new QBarSet(name);
        auto* flagged = new QBarSet(name + " of a flagged locus (F_null above 0.05 or HW_p below 0.05/" +
                                    QString::number(set.loci.size()) + ")");
        flagged->setColor(FlaggedColour);
        QStringList labels;
        double highest = 0.0;
        for (const results::LocusRow& locus : set.loci) {
            const double value = results::figureOf(locus, figure).value_or(0.0);
            highest = std::max(highest, value);
            *plain << (locus.flagged() ? 0.0 : value);
            *flagged << (locus.flagged() ? value : 0.0);
            labels << qs(locus.locus) + (locus.flagged() ? " *" : "");
        }
        auto* series = new QStackedBarSeries;
        series->append(plain);
        series->append(flagged);
        chart->addSeries(series);
        chart->setTitle(name + " per locus of the " + qs(set.genotypes));
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        x->setLabelsAngle(labels.size() > 12 ? -60 : 0);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        auto* y = new QValueAxis;
        y->setRange(0.0, highest > 0.0 ? std::min(1.0, highest * 1.1) : 1.0);
        y->setTitleText(name);
        y->setLabelFormat("%.2g");
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
    }
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

}  // namespace kivra::gui
