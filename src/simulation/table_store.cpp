#include "simulation/table_store.h"

#include <memory>
#include <utility>

namespace kivra {

std::unique_ptr<ParentageData> TableStore::take() {
    std::unique_ptr<ParentageData> table;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spare_.empty()) return std::make_unique<ParentageData>();
        table = std::move(spare_.back());
        spare_.pop_back();
    }
    auto individuals = std::move(table->individuals);
    auto models = std::move(table->locusModels);
    auto index1 = std::move(table->cellIndex1), index2 = std::move(table->cellIndex2);
    // Made again in place (the table is large: no new one to copy over it).
    std::destroy_at(table.get());
    std::construct_at(table.get());
    table->individuals = std::move(individuals);
    table->locusModels = std::move(models);
    index1.clear();
    index2.clear();
    table->cellIndex1 = std::move(index1);
    table->cellIndex2 = std::move(index2);
    return table;
}

void TableStore::give(std::unique_ptr<ParentageData> table) {
    if (!table) return;
    std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(table));
}

}  // namespace kivra
