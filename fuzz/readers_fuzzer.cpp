// Every reader and check of the input files on one fuzzed genotype file and one fuzzed names-of-loci
// file: the form checks of every allocation and simulation file form, the contents checks, the record
// loader (from the file and from text in memory), the group scan, the loci scratch file, and the
// simulation's sample loading and pseudo-offspring reading (a third part: pseudo-offspring text).
#include <memory>

#include "app/allocation_setup.h"
#include "app/simulation_checks.h"
#include "fuzz_input.h"
#include "input/form_checks.h"
#include "input/groups.h"
#include "input/locus_names.h"
#include "input/records.h"
#include "input/tokens.h"
#include "simulation/parent_generation.h"
#include "simulation/pseudo_offspring.h"

using namespace kivra;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t choices = input.byte();
    const std::string genotypes = input.part();
    fuzz::writeFile("loci.txt", input.part());
    const std::string pseudoOffspring = input.part();
    fuzz::writeFile("genotypes.txt", genotypes);

    TokenCache files;
    auto names = std::make_unique<ParentageData>();
    (void)readLocusNames("loci.txt", *names, files);
    const int loci = countTokens("loci.txt", files);
    (void)checkNonSexedSetupFiles({"genotypes.txt", "genotypes.txt", "loci.txt", choices & 1 ? -1 : 2},
                                  files);
    (void)checkSexedSetupFiles({"genotypes.txt", "genotypes.txt", "genotypes.txt", "loci.txt", 2}, files);
    for (SampleFileForm form : {SampleFileForm::UncollectedParentsNonSexed,
                                SampleFileForm::PreParentalNonSexed, SampleFileForm::UncollectedMalesSexed,
                                SampleFileForm::UncollectedFemalesSexed, SampleFileForm::ParentalNonSexed})
        (void)checkSampleFileForm(form, "genotypes.txt", loci, files);
    for (TwoFileForm form : {TwoFileForm::ParentalSexed, TwoFileForm::PreParentalSexed})
        (void)checkTwoFileForm(form, "genotypes.txt", "genotypes.txt", loci, files);
    (void)checkNonSexedParentalForm("genotypes.txt", loci);
    (void)checkNonSexedPreParentalForm("genotypes.txt", loci);
    (void)checkSexedParentalForm("genotypes.txt", "genotypes.txt", loci);

    RunSettings s;
    s.sexed = choices & 2;
    s.parentsFile = s.maleParentsFile = s.femaleParentsFile = s.offspringFile = "genotypes.txt";
    s.lociFile = "loci.txt";
    (void)checkAllocationSetup(s, files);

    (void)scanGroups(files.file("genotypes.txt").list(), loci);
    auto records = std::make_unique<ParentageData>();
    records->locusCount = loci >= 0 && loci <= MaxLoci ? loci : MaxLoci;
    for (int l = 0; l < records->locusCount; ++l) records->locusUsed[l] = (choices >> 2) & 1 ? l % 2 : 1;
    records->alleleDigits = (choices >> 3) & 7;
    RecordSource text = textRecordSource("genotypes.txt", genotypes, choices & 64);
    int slot = 0;
    (void)appendRecords(*records, text, choices & 128 ? RecordKind::Parental : RecordKind::Offspring, slot);
    (void)writeLociScratch("loci.txt", "scratch.txt");

    auto sample = std::make_unique<ParentageData>();
    sample->locusCount = records->locusCount;
    sample->locusUsed = records->locusUsed;
    const int tokenLength = 2 * ((choices >> 3) & 7);
    RecordSource sampleText = textRecordSource("sample.txt", genotypes, false);
    if (loadSample(*sample, sampleText, tokenLength)) {
        RecordSource offspring = textRecordSource("pseudo-offspring.txt", pseudoOffspring, false);
        (void)readPseudoOffspring(*sample, offspring, tokenLength);
    }
    return 0;
}
