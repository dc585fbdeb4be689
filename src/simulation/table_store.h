#pragma once

// The tables of a drawing's iterations, kept from one iteration to the next: an iteration takes one
// when it is drawn and gives it back when it ends, so the records, the locus models and the position
// rows are not made and zeroed again for every iteration. Several iterations are in flight at once
// (drawn, allocated on other threads, merged), each with a table of its own.
#include <memory>
#include <mutex>
#include <vector>

#include "model/parentage_data.h"

namespace kivra {

class TableStore {
  public:
    // A table in the state of a new one wherever an iteration reads before writing: every field at its
    // start value; the records, locus models and position rows only keep their storage, and each is
    // written before it is read (a record when its slot is placed, a model when it is built).
    std::unique_ptr<ParentageData> take();
    void give(std::unique_ptr<ParentageData> table);

  private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<ParentageData>> spare_;
};

}  // namespace kivra
