#include "app/run_locus_statistics.h"

#include <filesystem>
#include <future>
#include <new>
#include <system_error>
#include <type_traits>

#include "allocation/allocation_passes.h"
#include "locus_statistics/statistics_tables.h"
#include "model/parallel_tasks.h"

namespace kivra {

GenotypeSetFiles locusStatisticsFiles(const RunSettings& s) {
    GenotypeSetFiles f;
    f.lociFile = s.lociFile;
    if (s.sexed) {
        f.malesFile = s.maleParentsFile;
        f.femalesFile = s.femaleParentsFile;
    } else {
        f.parentsFile = s.parentsFile;
    }
    f.offspringFile = s.offspringFile;
    return f;
}

GenotypeSetFiles locusStatisticsFiles(const NonSexedSimulationSettings& s) {
    GenotypeSetFiles f;
    f.lociFile = s.lociFile;
    if (s.parental)
        f.parentsFile = s.parentsFile;
    else
        f.sampleFile = s.pseudoCollectedSampleFile;
    return f;
}

GenotypeSetFiles locusStatisticsFiles(const SexedSimulationSettings& s) {
    GenotypeSetFiles f;
    f.lociFile = s.lociFile;
    if (s.procedure == SexedProcedure::Parental) {
        f.malesFile = s.maleParentsFile;
        f.femalesFile = s.femaleParentsFile;
    } else {
        f.sampleFile = s.maleSampleFile;
        // The same sample often stands for both sexes: its individuals are counted once.
        if (s.femaleSampleFile != s.maleSampleFile) f.secondSampleFile = s.femaleSampleFile;
    }
    return f;
}

Status locusStatisticsTableOf(const GenotypeSetFiles& files, int threads, std::string& bytes,
                              bool threadsEndWhenDone) {
    StatisticsSettings settings;
    settings.threads = threads;
    settings.threadsEndWhenDone = threadsEndWhenDone;
    std::vector<GenotypeSetStatistics> sets;
    if (Status st = computeLocusStatistics(files, settings, sets); !st) return st;
    bytes = locusStatisticsTable(sets);
    return {};
}

Status locusStatisticsTableOf(const GenotypeSetFiles& files, const CheckedRecords* checked, int threads,
                              std::string& bytes, bool threadsEndWhenDone) {
    if (!checked) return locusStatisticsTableOf(files, threads, bytes, threadsEndWhenDone);
    StatisticsSettings settings;
    settings.threads = threads;
    settings.threadsEndWhenDone = threadsEndWhenDone;
    std::vector<GenotypeSetStatistics> sets;
    if (Status st = computeLocusStatistics(files, *checked, settings, sets); !st) return st;
    bytes = locusStatisticsTable(sets);
    return {};
}

namespace {

// The records the checks of an allocation read; a simulation reads its files anew.
std::shared_ptr<const CheckedRecords> checkedRecordsShared(const RunSettings& s) {
    return s.checkedRecords;
}

template <typename Settings>
std::shared_ptr<const CheckedRecords> checkedRecordsShared(const Settings&) {
    return nullptr;
}

template <typename Settings>
const CheckedRecords* checkedRecordsOf(const Settings& s) {
    return checkedRecordsShared(s).get();
}

// The table made on a thread of its own, beside the run's own work.
// Beside a simulation its threads end once done: the run's workers never loop on the threads that
// would otherwise wait busy for a next loop.
std::shared_future<Result<std::string>> tableBeside(const GenotypeSetFiles& files,
                                                    std::shared_ptr<const CheckedRecords> checked,
                                                    int threads, bool threadsEndWhenDone) {
    return runBeside<std::string>([files, checked, threads,
                                   threadsEndWhenDone]() mutable -> Result<std::string> {
        std::string bytes;
        const Status made = locusStatisticsTableOf(files, checked.get(), threads, bytes, threadsEndWhenDone);
        checked.reset();  // the records go on this thread, while the run goes on
        if (!made) return made.failure();
        return bytes;
    });
}

template <typename Settings>
void addTableOf(Settings& s, const std::string& resultInFolder) {
    const CheckedRecords* checked = checkedRecordsOf(s);
    // On several threads the table is made beside the run; on one, before it.
    if (effectiveThreadCount(s.threads) > 1) {
        const std::filesystem::path folder = std::filesystem::path(resultInFolder).parent_path();
        CompanionFile table;
        table.path = (folder / LocusStatisticsFileName).string();
        try {
            table.pending = tableBeside(locusStatisticsFiles(s), checkedRecordsShared(s), s.threads,
                                        !std::is_same_v<Settings, RunSettings>);
            s.companions.push_back(std::move(table));
            return;
        } catch (const std::system_error&) {
            // No thread for it: made before the run.
        }
    }
    std::string bytes;
    const Status computed = locusStatisticsTableOf(locusStatisticsFiles(s), checked, s.threads, bytes);
    if (isOutOfMemory(computed)) throw std::bad_alloc();
    if (!computed) return;
    const std::filesystem::path folder = std::filesystem::path(resultInFolder).parent_path();
    s.companions.push_back({(folder / LocusStatisticsFileName).string(), std::move(bytes), {}});
}

}  // namespace

void addLocusStatistics(RunSettings& s) {
    addTableOf(s, s.paths.resultsText);
}

void addLocusStatistics(NonSexedSimulationSettings& s) {
    addTableOf(s, s.paths.summary);
}

void addLocusStatistics(SexedSimulationSettings& s) {
    addTableOf(s, s.paths.summary);
}

}  // namespace kivra
