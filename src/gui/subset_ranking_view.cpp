#include "gui/subset_ranking_view.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "results/allocation_results.h"

namespace kivra::gui {
namespace {

class RankingModel : public QAbstractTableModel {
  public:
    RankingModel(results::SubsetRanking ranking, QObject* parent)
        : QAbstractTableModel(parent), ranking_(std::move(ranking)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(ranking_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(ranking_.columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return QString::fromStdString(cell(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return QString::fromStdString(ranking_.columns.at(static_cast<std::size_t>(section)));
    }
    const std::string& cell(int row, int column) const {
        return ranking_.rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    const std::vector<std::string>& row(int r) const { return ranking_.rows.at(static_cast<std::size_t>(r)); }

  private:
    results::SubsetRanking ranking_;
};

class RankingFilter : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSize(int size) {
        size_ = size;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
        return results::rankingRowShown(static_cast<const RankingModel*>(sourceModel())->row(sourceRow),
                                        size_);
    }
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const auto* model = static_cast<const RankingModel*>(sourceModel());
        return results::cellLess(model->cell(left.row(), left.column()),
                                 model->cell(right.row(), right.column()));
    }

  private:
    int size_ = 0;  // 0: every size
};

}  // namespace

SubsetRankingView::SubsetRankingView(results::SubsetRanking ranking, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Size"));
    sizes_ = new QComboBox;
    sizes_->addItem(QString("all (%1)").arg(ranking.rows.size()), 0);
    for (int size : ranking.sizes) {
        std::size_t count = 0;
        for (const auto& r : ranking.rows) count += results::rankingRowShown(r, size) ? 1 : 0;
        sizes_->addItem(QString("%1 %2 (%3)").arg(size).arg(size == 1 ? "locus" : "loci").arg(count), size);
    }
    row->addWidget(sizes_);
    row->addStretch();
    layout->addLayout(row);

    auto* model = new RankingModel(std::move(ranking), this);
    auto* proxy = new RankingFilter(this);
    proxy->setSourceModel(model);
    table_ = new QTableView;
    table_->setModel(proxy);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // the file's order (by size, best first) until sorted
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(table_, 1);
    connect(sizes_, &QComboBox::currentIndexChanged, proxy,
            [this, proxy](int) { proxy->setSize(sizes_->currentData().toInt()); });
}

}  // namespace kivra::gui
