// The results window fed with the result files of real runs: row and filter counts of the offspring
// table, the values behind each chart, pictures of every view, and a message (no crash) for a folder
// whose files are missing or damaged.
#include "gui/results_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <filesystem>

#include "gui/locus_statistics_view.h"
#include "gui/subset_ranking_view.h"
#include "locus_statistics/genotype_sets.h"
#include "locus_statistics/statistics_tables.h"
#include "support/test_files.h"

namespace kivra::test {
namespace {

const std::string Expected = std::string(KIVRA_CLI_DATA) + "/";

void saveShot(gui::ResultsWindow& window, const QString& name) {
    QDir().mkpath(KIVRA_SCREENSHOT_DIR);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QString(KIVRA_SCREENSHOT_DIR) + "/" + name + ".png"));
}

QChart* chartOfTab(gui::ResultsWindow& window, int tab) {
    auto* view = qobject_cast<QChartView*>(window.views()->widget(tab));
    return view ? view->chart() : nullptr;
}

std::vector<QPointF> linePoints(QChart* chart, const QString& name) {
    for (QAbstractSeries* s : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(s); line && line->name() == name) {
            const QList<QPointF> points = line->points();
            return {points.begin(), points.end()};
        }
    return {};
}

TEST(ResultsWindow, AllocationTableFiltersAndClassShares) {
    gui::ResultsWindow window(Expected + "nonsexed/expected/nonsexed_single", Mode::AllocationNonSexed);
    ASSERT_EQ(window.views()->count(), 3);  // the run's locus statistics last
    EXPECT_EQ(window.views()->tabText(2), "Locus statistics");
    QTableView* table = window.table();
    ASSERT_NE(table, nullptr);
    QAbstractItemModel* rows = table->model();
    EXPECT_EQ(rows->rowCount(), 8);
    EXPECT_EQ(rows->columnCount(), 8);
    EXPECT_EQ(rows->headerData(7, Qt::Horizontal).toString(), "Tied pairs");

    const std::vector<std::pair<QString, int>> filters{
        {"all (8)", 8}, {"uncollected (1)", 1}, {"ties (4)", 4}, {"with errors (1)", 1}};
    ASSERT_EQ(window.filter()->count(), 4);
    for (int i = 0; i < 4; ++i) {
        window.filter()->setCurrentIndex(i);
        EXPECT_EQ(window.filter()->currentText(), filters[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(rows->rowCount(), filters[static_cast<std::size_t>(i)].second);
    }
    window.filter()->setCurrentIndex(1);
    EXPECT_EQ(rows->index(0, 0).data().toString(), "O3");
    window.filter()->setCurrentIndex(0);

    table->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(rows->index(0, 0).data().toString(), "O8");
    saveShot(window, "results-allocation-table");

    window.views()->setCurrentIndex(1);
    QChart* chart = chartOfTab(window, 1);
    ASSERT_NE(chart, nullptr);
    auto* bars = qobject_cast<QBarSeries*>(chart->series().value(0));
    ASSERT_NE(bars, nullptr);
    QBarSet* set = bars->barSets().value(0);
    ASSERT_EQ(set->count(), 3);
    EXPECT_DOUBLE_EQ(set->at(0), 0.875);
    EXPECT_DOUBLE_EQ(set->at(1), 0.0);
    EXPECT_DOUBLE_EQ(set->at(2), 0.125);
    saveShot(window, "results-allocation-classes");

    TempDir dir;
    ASSERT_TRUE(window.savePicture(QString::fromStdString(dir.file("classes"))));
    for (const char* file : {"classes.png", "classes.svg"}) {
        EXPECT_TRUE(std::filesystem::file_size(dir.path() / file) > 0) << file;
    }
    EXPECT_NE(readBytes(dir.file("classes.svg")).find("<svg"), std::string::npos);
}

TEST(ResultsWindow, SexedAllocationHasFourClasses) {
    gui::ResultsWindow window(Expected + "sexed/expected/sexed_single", Mode::AllocationSexed);
    EXPECT_EQ(window.table()->model()->rowCount(), 6);
    EXPECT_EQ(window.table()->model()->headerData(1, Qt::Horizontal).toString(), "Male");
    auto* bars = qobject_cast<QBarSeries*>(chartOfTab(window, 1)->series().value(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->barSets().value(0)->count(), 4);
}

TEST(ResultsWindow, CumulativeSequenceCurveAndClassCorrectness) {
    gui::ResultsWindow window(Expected + "sexed_simulation/expected/cumulative_preparental",
                              Mode::SimulationSexed);
    ASSERT_EQ(window.views()->count(), 3);
    EXPECT_EQ(window.views()->tabText(2), "Locus statistics");
    EXPECT_EQ(linePoints(chartOfTab(window, 0), "correct"),
              (std::vector<QPointF>{{1, 0.34375}, {2, 0.28125}}));
    saveShot(window, "results-simulation-sequence");

    window.views()->setCurrentIndex(1);
    auto* boxes = qobject_cast<QBoxPlotSeries*>(chartOfTab(window, 1)->series().value(0));
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->count(), 5);
    QBoxSet* global = boxes->boxSets().at(4);
    EXPECT_EQ(global->label(), "GLOBAL");
    EXPECT_DOUBLE_EQ(global->at(QBoxSet::Median), 0.28125);
    EXPECT_DOUBLE_EQ(global->at(QBoxSet::LowerExtreme), 0.25);
    EXPECT_DOUBLE_EQ(global->at(QBoxSet::UpperExtreme), 0.3125);
    saveShot(window, "results-simulation-classes");
}

TEST(ResultsWindow, MinimalSubsetsBestMeanAndCriterion) {
    gui::ResultsWindow window(Expected + "simulation/expected/minimal_subsets", Mode::SimulationNonSexed);
    // Subsets have no per-class view, but their ranking, and the run's locus statistics.
    ASSERT_EQ(window.views()->count(), 3);
    EXPECT_EQ(window.views()->tabText(2), "Locus statistics");
    QChart* chart = chartOfTab(window, 0);
    EXPECT_EQ(linePoints(chart, "best subset"), (std::vector<QPointF>{{1, 0.409091}, {2, 0.454545}}));
    EXPECT_EQ(linePoints(chart, "mean subset").size(), 2u);
    const auto criterion = linePoints(chart, "criterion 0.45");
    ASSERT_EQ(criterion.size(), 2u);
    EXPECT_DOUBLE_EQ(criterion.front().y(), 0.45);
    EXPECT_DOUBLE_EQ(criterion.back().x(), 2);

    // One labelled tick per number of loci: anchored at the smallest, one apart, the points half a
    // step inside the ends of the axis.
    auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->tickType(), QValueAxis::TicksDynamic);
    EXPECT_DOUBLE_EQ(x->tickAnchor(), 1);
    EXPECT_DOUBLE_EQ(x->tickInterval(), 1);
    EXPECT_DOUBLE_EQ(x->min(), 0.5);
    EXPECT_DOUBLE_EQ(x->max(), 2.5);
    EXPECT_EQ(x->labelFormat(), "%d");

    // The standard errors as bands, and the answer's loci beside its point.
    QStringList bands;
    QScatterSeries* named = nullptr;
    for (QAbstractSeries* s : chart->series()) {
        if (qobject_cast<QAreaSeries*>(s)) bands << s->name();
        if (auto* scatter = qobject_cast<QScatterSeries*>(s)) named = scatter;
    }
    EXPECT_EQ(bands, (QStringList{"best subset \u00b1 standard error", "mean subset \u00b1 standard error"}));
    ASSERT_NE(named, nullptr);
    ASSERT_EQ(named->count(), 1);
    EXPECT_EQ(named->at(0), QPointF(2, 0.454545));
    QStringList texts;
    for (QGraphicsItem* item : chart->childItems())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts << text->text();
    EXPECT_EQ(texts, QStringList{"Mb2+Mc3"});
    saveShot(window, "results-simulation-subsets");

    // The ranking: in the file's order, sorted by a click, filtered by size.
    window.views()->setCurrentIndex(1);
    ASSERT_NE(window.ranking(), nullptr);
    QTableView* table = window.ranking()->table();
    QAbstractItemModel* rows = table->model();
    EXPECT_EQ(rows->rowCount(), 6);
    EXPECT_EQ(rows->headerData(10, Qt::Horizontal).toString(), "rank");
    EXPECT_EQ(rows->index(3, 1).data().toString(), "Mb2+Mc3");
    QComboBox* sizes = window.ranking()->sizeFilter();
    ASSERT_EQ(sizes->count(), 3);
    EXPECT_EQ(sizes->itemText(0), "all (6)");
    EXPECT_EQ(sizes->itemText(1), "1 locus (3)");
    EXPECT_EQ(sizes->itemText(2), "2 loci (3)");
    sizes->setCurrentIndex(2);
    EXPECT_EQ(rows->rowCount(), 3);
    table->sortByColumn(2, Qt::AscendingOrder);  // correct, lowest first
    EXPECT_LE(rows->index(0, 2).data().toString().toDouble(), rows->index(2, 2).data().toString().toDouble());
    EXPECT_EQ(rows->index(2, 1).data().toString(), "Mb2+Mc3");
    saveShot(window, "results-simulation-ranking");
}

TEST(ResultsWindow, ThePerClassCorrectnessShowsItsStandardErrors) {
    gui::ResultsWindow window(Expected + "simulation/expected/choice_parental", Mode::SimulationNonSexed);
    ASSERT_EQ(window.views()->count(), 2);
    QChart* chart = chartOfTab(window, 0);
    auto* x = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->count(), 4);
    EXPECT_TRUE(x->at(3).startsWith("GLOBAL<br>0.576 \u00b1 ")) << x->at(3).toStdString();
}

TEST(ResultsWindow, MissingOrDamagedFilesShowAMessage) {
    TempDir empty;
    TempDir damaged;
    damaged.write("Allocation results.xls",
                  "NON-SEXED ALLOCATION RESULTS\r\n\r\nOFFSPRING\tPARENT 1\tPARENT 2\tINDICES\t# "
                  "Errors\r\n\r\nO1\tPA\r\n");
    damaged.write("Summary.xls", "PARAMETERS\r\nIteration # :\t\tC X C\tGLOBAL\r\n1\t\t0.5\r\n");
    const std::vector<std::pair<Mode, std::string>> cases{
        {Mode::AllocationNonSexed, "\"Allocation results.xls\" is missing."},
        {Mode::SimulationNonSexed, "\"Summary.xls\" is missing."},
    };
    for (const auto& [mode, text] : cases) {
        gui::ResultsWindow window(empty.path().string(), mode);
        EXPECT_EQ(window.views()->count(), 0);
        EXPECT_TRUE(window.messageLine()->text().toStdString().find(text) != std::string::npos);
    }
    for (const auto& [mode, text] : std::vector<std::pair<Mode, std::string>>{
             {Mode::AllocationNonSexed, "Allocation results.xls, line 5"},
             {Mode::SimulationNonSexed, "Summary.xls, line 3"}}) {
        gui::ResultsWindow window(damaged.path().string(), mode);
        EXPECT_EQ(window.views()->count(), 0);
        EXPECT_NE(window.messageLine()->text().toStdString().find(text), std::string::npos)
            << window.messageLine()->text().toStdString();
    }
}

TEST(ResultsWindow, LocusStatisticsTableAndChartMarkTheFlaggedLoci) {
    TempDir dir;
    const std::string single = Expected + "nonsexed/expected/nonsexed_single";
    for (const auto& entry : std::filesystem::directory_iterator(single))
        std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    // L1 in Hardy-Weinberg proportions, L2 without a heterozygote (F_null 1: flagged).
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "L1 L2\n");
    files.parentsFile =
        dir.write("parents.txt", "P1 100102 200200\nP2 100104 200200\nP3 102104 202202\nP4 104104 202202\n");
    files.offspringFile = dir.write("offspring.txt", "O1 100102 200202\nO2 000000 200200\n");
    std::vector<GenotypeSetStatistics> sets;
    ASSERT_TRUE(computeLocusStatistics(files, {}, sets).ok());
    dir.write(LocusStatisticsFileName, locusStatisticsTable(sets));

    gui::ResultsWindow window(dir.path().string(), Mode::AllocationNonSexed);
    ASSERT_EQ(window.views()->count(), 3);
    EXPECT_EQ(window.views()->tabText(2), "Locus statistics");
    auto* view = dynamic_cast<gui::LocusStatisticsView*>(window.views()->widget(2));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->table()->rowCount(), 6);
    EXPECT_EQ(view->table()->horizontalHeaderItem(view->table()->columnCount() - 1)->text(), "flags");
    EXPECT_EQ(view->table()->item(1, view->table()->columnCount() - 1)->text(), "F_null");
    EXPECT_EQ(view->set()->count(), 2);

    auto bars = [view] {
        auto* series = qobject_cast<QStackedBarSeries*>(view->chart()->chart()->series().value(0));
        return series ? series->barSets() : QList<QBarSet*>{};
    };
    ASSERT_EQ(bars().size(), 2);
    EXPECT_EQ(bars()[0]->label(), "PIC");
    EXPECT_NEAR(bars()[0]->at(0), *sets[0].loci[0].PIC, 1e-6);  // L1 plain
    EXPECT_DOUBLE_EQ(bars()[0]->at(1), 0.0);
    EXPECT_NEAR(bars()[1]->at(1), *sets[0].loci[1].PIC, 1e-6);  // L2 flagged
    view->figure()->setCurrentIndex(1);
    EXPECT_EQ(bars()[0]->label(), "NE_PP");
    EXPECT_NEAR(bars()[0]->at(0), *sets[0].loci[0].NE_PP, 1e-6);
    view->set()->setCurrentIndex(1);
    EXPECT_EQ(view->chart()->chart()->title(), "NE_PP per locus of the offspring");

    dir.write(LocusStatisticsFileName, "genotypes\tlocus\n");
    gui::ResultsWindow damaged(dir.path().string(), Mode::AllocationNonSexed);
    EXPECT_EQ(damaged.views()->count(), 2);
    EXPECT_NE(damaged.messageLine()->text().toStdString().find("Locus statistics.tsv, line 1"),
              std::string::npos);
}

TEST(ResultsWindow, LocusStatisticsOfTheExample) {
    TempDir dir;
    for (const auto& entry :
         std::filesystem::directory_iterator(Expected + "nonsexed/expected/nonsexed_single"))
        std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    GenotypeSetFiles files;
    files.lociFile = std::string(KIVRA_EXAMPLES) + "/nonsexed/loci.txt";
    files.parentsFile = std::string(KIVRA_EXAMPLES) + "/nonsexed/parents.txt";
    files.offspringFile = std::string(KIVRA_EXAMPLES) + "/nonsexed/offspring.txt";
    std::vector<GenotypeSetStatistics> sets;
    ASSERT_TRUE(computeLocusStatistics(files, {}, sets).ok());
    dir.write(LocusStatisticsFileName, locusStatisticsTable(sets));
    gui::ResultsWindow window(dir.path().string(), Mode::AllocationNonSexed);
    ASSERT_EQ(window.views()->count(), 3);
    auto* view = dynamic_cast<gui::LocusStatisticsView*>(window.views()->widget(2));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->table()->rowCount(), 22);
    EXPECT_EQ(view->table()->item(5, 1)->text(), "Dm58");
    EXPECT_EQ(view->table()->item(5, view->table()->columnCount() - 1)->text(), "F_null");
    window.views()->setCurrentIndex(2);
    window.resize(1000, 640);
    saveShot(window, "results-locus-statistics");
}

}  // namespace
}  // namespace kivra::test
