#include "app/allocation_setup.h"

#include <new>

#include "alleles/catalogue.h"
#include "app/project.h"
#include "app/run_locus_statistics.h"
#include "input/input_errors.h"
#include "input/input_warnings.h"
#include "input/locus_names.h"
#include "input/records.h"

namespace kivra {
namespace {

// Loads every file with all loci in use into a scratch object, as the engine will; the object goes to
// kept when the files pass.
Status validateAllocationContents(const RunSettings& s, TokenCache& files,
                                  std::shared_ptr<const ParentageData>* kept) {
    auto data = std::make_shared<ParentageData>();
    if (Status st = readLocusNames(s.lociFile, *data, files); !st) return st;
    if (data->locusCount == 0) return Status::error(noLociMessage(s.lociFile));
    for (int l = 0; l < data->locusCount; ++l) data->locusUsed[l] = 1;
    std::vector<SlotSource> sources;
    if (s.sexed) {
        if (Status st = loadSexedRun(*data, s.maleParentsFile, s.femaleParentsFile, s.offspringFile, files);
            !st)
            return st;
        sources = {{0, s.maleParentsFile},
                   {data->parentEnd, s.femaleParentsFile},
                   {data->femaleEnd, s.offspringFile}};
    } else {
        if (Status st = loadNonSexedRun(*data, s.parentsFile, s.offspringFile, files); !st) return st;
        sources = {{0, s.parentsFile}, {data->parentEnd, s.offspringFile}};
    }
    if (Status st = buildCatalogue(*data, sources); !st) return st;
    if (kept) *kept = std::move(data);
    return {};
}

}  // namespace

Status checkAllocationSetup(const RunSettings& s, TokenCache& files,
                            std::shared_ptr<const ParentageData>* records) {
    const Status table = s.sexed
                             ? checkSexedSetupFiles({s.maleParentsFile, s.femaleParentsFile, s.offspringFile,
                                                     s.lociFile, s.maxOffsetTolerance},
                                                    files)
                             : checkNonSexedSetupFiles(
                                   {s.parentsFile, s.offspringFile, s.lociFile, s.maxOffsetTolerance}, files);
    if (!table.ok()) return table;
    if (Status st = validateAllocationContents(s, files, records); !st) return inputRefusal(st.message());
    return Status();
}

std::vector<std::string> allocationSetupWarnings(const RunSettings& s, TokenCache& files) {
    const TokenList& names = files.file(s.lociFile).list();
    const int loci = static_cast<int>(names.size());
    std::vector<std::string> warnings;
    const auto add = [&warnings](std::string w) {
        if (!w.empty()) warnings.push_back(std::move(w));
    };
    const std::vector<std::string> parental =
        s.sexed ? std::vector<std::string>{s.maleParentsFile, s.femaleParentsFile}
                : std::vector{s.parentsFile};
    std::vector<RecordSource> sources(parental.size() + 1);
    for (std::size_t k = 0; k < parental.size(); ++k) {
        add(repeatedIdentifierWarning(parental[k], files.file(parental[k]).list(), loci, true));
        if (!openRecordSource(parental[k], true, sources[k], files)) return warnings;
    }
    const TokenList& offspring = files.file(s.offspringFile).list();
    add(noOffspringWarning(s.offspringFile, offspring));
    if (!openRecordSource(s.offspringFile, false, sources.back(), files)) return warnings;
    std::vector<const RecordSource*> order;
    for (const RecordSource& source : sources) order.push_back(&source);
    add(digitCountWarning(s.offspringFile, offspring, &names, loci, runAlleleDigitCount(order, loci)));
    return warnings;
}

Status confirmAllocationSetup(const std::string& projectName, const std::string& lociFile,
                              ParentageData& data, TokenCache& files) {
    if (Status folder = createProjectFolder(projectName); !folder) return folder;
    return readLocusNames(lociFile, data, files);
}

AllocationOutcome runAllocation(ParentageData& data, RunSettings settings) {
    try {
        RunSettings& s = settings;
        addLocusStatistics(s);
        s.checkedRecords.reset();  // the table has what it needs of them: they go once it is made
        return s.sexed ? runSexedAllocation(data, s) : runNonSexedAllocation(data, s);
    } catch (const std::bad_alloc&) {
        return {RunResult::Failed, NotEnoughMemoryToRunMessage};
    }
}

}  // namespace kivra
