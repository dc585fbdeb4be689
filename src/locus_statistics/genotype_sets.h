#pragma once

#include <memory>
#include <string>
#include <vector>

#include "input/checked_records.h"
#include "locus_statistics/locus_statistics.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// The files whose genotypes are described: the names of loci, then the parents (one file, or a male
// and a female file, taken together) or an allele-frequency sample (or two, taken together: the male
// and the female sample of a sexed simulation), and optionally the offspring.
struct GenotypeSetFiles {
    std::string lociFile;
    std::string parentsFile;
    std::string malesFile, femalesFile;
    std::string sampleFile;
    std::string secondSampleFile;  // empty: none
    std::string offspringFile;     // empty: none
};

// The records of the files, every locus in use, and the sets they form: "parents" or "sample", then
// "offspring" when an offspring file was given.
struct LoadedGenotypeSets {
    std::unique_ptr<ParentageData> data = std::make_unique<ParentageData>();
    std::vector<GenotypeSet> sets;
    std::vector<std::string> warnings;  // what the figures go on with but the user should hear about
};

// Checks every file as the forms that take it do (the messages name the file, the record and the token
// at fault) and reads the records as a run does. Writes nothing.
Status loadGenotypeSets(const GenotypeSetFiles& files, LoadedGenotypeSets& out);

// The sets of an allocation's files (the parents, the males and females together, and the offspring)
// over the records its checks read: the files are checked as loadGenotypeSets checks them (from the
// tokens of that reading), the records taken as they are.
Status checkedGenotypeSets(const GenotypeSetFiles& files, const CheckedRecords& checked,
                           std::vector<GenotypeSet>& sets, std::vector<std::string>& warnings);

// The statistics of every set of the files.
Status computeLocusStatistics(const GenotypeSetFiles& files, const StatisticsSettings& settings,
                              std::vector<GenotypeSetStatistics>& sets,
                              std::vector<std::string>* warnings = nullptr);

// The statistics of an allocation's files from the records its checks read.
Status computeLocusStatistics(const GenotypeSetFiles& files, const CheckedRecords& checked,
                              const StatisticsSettings& settings, std::vector<GenotypeSetStatistics>& sets);

}  // namespace kivra
