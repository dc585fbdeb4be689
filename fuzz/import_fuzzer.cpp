// The import command's table reader and the whole import on one fuzzed table.
#include "fuzz_input.h"
#include "import/table_import.h"

using namespace kivra;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t choices = input.byte();
    fuzz::writeFile("table.csv", input.part());
    ImportSettings settings;
    settings.table = "table.csv";
    settings.outDir = "out";
    settings.bin = choices & 1;
    settings.dropIncompleteParents = choices & 2;
    settings.digits = (choices >> 2) & 3;
    if (choices & 16) settings.layout.roleColumn = "Type";
    if (choices & 32) settings.layout.sexColumn = "Sex";
    settings.noHeader = choices & 64;
    if (const Result<ImportReport> report = importTable(settings)) {
        (void)importSummary(settings, report.value());
        (void)importWarnings(settings, report.value());
    }
    return 0;
}
