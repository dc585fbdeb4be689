#include <memory>
#include <string>
#include <vector>

#include "simulation/nonsexed/nonsexed_engine.h"
#include "simulation/parallel_worker.h"
#include "simulation/threaded_exchange.h"

namespace kivra {

namespace {

class NonSexedIterationWorker : public IterationWorker {
  public:
    explicit NonSexedIterationWorker(const NonSexedSimulationSettings& settings)
        : settings_(settings), engine_(settings_) {}
    Status prepare() { return engine_.prepareWorker(); }
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override {
        return engine_.work(first, count, results);
    }

  private:
    NonSexedSimulationSettings settings_;  // the engine keeps a reference to it
    nonsexed::NonSexedEngine engine_;
};

}  // namespace

std::unique_ptr<IterationWorker> makeNonSexedIterationWorker(const NonSexedSimulationSettings& settings,
                                                             Status& status) {
    return makeWorkerPerThread<NonSexedIterationWorker>(settings, status);
}

SimulationOutcome runNonSexedSimulation(const NonSexedSimulationSettings& settings) {
    return runOnThreads(
        settings, static_cast<int>(settings.locusNames.size()), makeNonSexedIterationWorker,
        [](const NonSexedSimulationSettings& s) { return nonsexed::NonSexedEngine(s).run(); });
}

}  // namespace kivra
