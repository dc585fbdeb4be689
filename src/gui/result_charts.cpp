#include "gui/result_charts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QColor>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace kivra::gui {
namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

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

namespace {

// The standard error of a curve as a band around it.
void addStandardErrorBand(QChart* chart, QValueAxis* x, QValueAxis* y, const results::CorrectnessCurve& curve,
                          const QColor& colour) {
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

// A curve with the loci of its nearest point in a tooltip.
void addCurve(QChart* chart, QValueAxis* x, QValueAxis* y, const results::CorrectnessCurve& curve,
              const QColor& colour) {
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
        if (nearest != points.end()) QToolTip::showText(QCursor::pos(), qs(results::pointCaption(*nearest)));
    });
}

void addCriterionLine(QChart* chart, QValueAxis* x, QValueAxis* y, double criterion, int lowest,
                      int highest) {
    auto* line = new QLineSeries;
    line->setName(QString("criterion %1").arg(criterion));
    line->append(lowest, criterion);
    line->append(highest, criterion);
    QPen pen(Qt::DashLine);
    pen.setWidth(2);
    pen.setColor(Qt::darkRed);
    line->setPen(pen);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
}

// The named point marked, its loci above it on the side of the plot with room for them.
void markNamedPoint(QChart* chart, QValueAxis* x, QValueAxis* y, const results::CorrectnessPoint& named) {
    auto* marker = new QScatterSeries;
    marker->setName("named loci");
    const QPointF at(named.loci, named.correctness);
    marker->append(at);
    marker->setMarkerSize(11);
    marker->setColor(Qt::darkRed);
    chart->addSeries(marker);
    marker->attachAxis(x);
    marker->attachAxis(y);
    for (QLegendMarker* m : chart->legend()->markers(marker)) m->setVisible(false);
    auto* names = new QGraphicsSimpleTextItem(qs(named.names), chart);
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart, marker, names, at](const QRectF& area) {
        const QPointF point = chart->mapToPosition(at, marker);
        const QRectF box = names->boundingRect();
        const double left = point.x() > area.center().x() ? point.x() - box.width() - 8 : point.x() + 8;
        names->setPos(std::max(left, 0.0), point.y() - box.height() - 6);
    });
}

}  // namespace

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
                        [](const auto& p) { return p.se.has_value(); }))
            addStandardErrorBand(chart, x, y, curve, colour);
        addCurve(chart, x, y, curve, colour);
    }
    if (results.criterion) addCriterionLine(chart, x, y, *results.criterion, lowest, highest);
    if (const auto named = namedPoint(results)) markNamedPoint(chart, x, y, *named);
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

}  // namespace kivra::gui
