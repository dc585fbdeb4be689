#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "allocation/confidence_table.h"
#include "input/checked_records.h"
#include "model/capacities.h"
#include "model/companion_files.h"
#include "model/progress.h"
#include "model/run_record.h"

namespace kivra {

// Output files of an allocation run, inside the project folder.
struct AllocationOutputPaths {
    std::string resultsText;      // "Max like pairs.txt"
    std::string spreadsheet;      // "Allocation results.xls"
    std::string matrices;         // "Transmision matrices.xls"
    std::string service;          // "Service file.xls"
    std::string sequenceResults;  // "Sequence results.xls"
    std::string steppingError;    // "Stepping error file.xls"
    std::string runRecord;        // "Run.tsv"
};

// The loci of a run as chosen on the choice-of-loci and cumulative sequence forms.
struct LociChoice {
    bool allLoci = false;
    std::array<bool, MaxLoci> lociChecked{};
    bool cumulativeSequence = false;
    std::array<int, MaxLoci> sequenceIndices{};  // rank in the sequence, 0 = not in it
};

// Everything an allocation engine takes from the forms or the command line.
struct RunSettings {
    bool sexed = false;
    std::string parentsFile;  // non-sexed
    std::string maleParentsFile;
    std::string femaleParentsFile;
    std::string offspringFile;
    std::string lociFile;
    int maxOffsetTolerance = 2;
    bool keepResultsText = true;
    bool keepSpreadsheet = true;
    bool keepMatrices = true;
    AllocationOutputPaths paths;
    LociChoice loci;
    int threads = 0;  // 0 = all cores
    // Where to write the pedigree table (one row per offspring, with the likelihood of the pair and
    // its distance to the best other pair); empty: not written.
    std::string pedigreeTable;
    // The critical values of a simulation of this study, read from confidenceFile: each named parent
    // gets its confidence level. Null: no levels.
    std::shared_ptr<const ConfidenceTable> confidence;
    std::string confidenceFile;
    // The input files as the checks of the setup read them, when nothing can have changed them since:
    // the locus statistics describe these records rather than reading the files again. Null: read anew.
    std::shared_ptr<const CheckedRecords> checkedRecords;
    // Small files written into the project folder with the results (the locus statistics).
    std::vector<CompanionFile> companions;
    // When and how the run was asked for, kept in its Run.tsv.
    RunRecord record;
    ProgressCallback progress;
    // Set from another thread to stop the run early: it then writes no result file.
    std::shared_ptr<const std::atomic<bool>> cancel;
};

}  // namespace kivra
