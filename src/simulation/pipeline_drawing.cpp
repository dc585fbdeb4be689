#include "simulation/pipeline_drawing.h"

#include <atomic>

#include "model/parallel_tasks.h"

namespace kivra {

bool DrawingCursor::advance(IterationPlace& place) {
    if (!haveSet_ || nextIteration_ == s_.iterations) {
        sizeStarts_ = sets_.sizeBoundaryAhead();
        if (!sets_.next(current_)) return false;
        lastOfSize_ = sets_.lastOfSize();
        role_ = lociSetRole(s_.strategy, current_, s_.locusCount);
        haveSet_ = true;
        nextIteration_ = 0;
        drawing_.enterSet(current_);
    }
    place.set = current_;
    place.iteration = nextIteration_;
    place.first = nextIteration_ == 0;
    place.last = nextIteration_ == s_.iterations - 1;
    place.sizeStarts = sizeStarts_;
    place.lastOfSize = lastOfSize_;
    place.role = role_;
    ++nextIteration_;
    return true;
}

DrawnBatch DrawingCursor::draw(std::size_t capacity, bool stopAtSizes) {
    DrawnBatch batch;
    while (batch.iterations.size() < capacity) {
        const bool setDone = !haveSet_ || nextIteration_ == s_.iterations;
        if (setDone && stopAtSizes && sets_.sizeBoundaryAhead() && !batch.iterations.empty()) break;
        IterationPlace place;
        if (!advance(place)) {
            batch.finished = true;
            break;
        }
        IterationPtr iteration;
        batch.status = drawing_.draw(place, iteration);
        if (!batch.status) return batch;
        batch.iterations.push_back(std::move(iteration));
        batch.places.push_back(place);
    }
    batch.atBoundary = nextIteration_ == s_.iterations && sets_.sizeBoundaryAhead();
    return batch;
}

bool DrawingCursor::replay(std::uint64_t count) {
    for (std::uint64_t k = 0; k < count; ++k) {
        IterationPlace place;
        if (!advance(place)) return false;
        drawing_.replay(place);
    }
    return true;
}

Status allocateBatch(const IterationDrawing& drawing, int threads, std::vector<IterationPtr>& batch) {
    const int jobs = static_cast<int>(batch.size());
    if (jobs >= threads || !drawing.allocationUsesThreads()) {
        // Tasks that sleep when idle: spinning workers would take the cores the drawing and the
        // merge need between batches.
        std::atomic<int> next{0};
        return runSideBySide(std::min(threads, std::max(jobs, 1)), [&](int) -> Status {
            for (int k = next++; k < jobs; k = next++) drawing.allocate(*batch[k], 1);
            return {};
        });
    }
    for (int k = 0; k < jobs; ++k) drawing.allocate(*batch[k], threads);
    return {};
}

}  // namespace kivra
