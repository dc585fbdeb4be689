#include <CLI/CLI.hpp>
#include <iostream>

#include "app/project.h"
#include "cli/allocate.h"

int main(int argc, char** argv) {
    CLI::App app{"KIVRA 1.0 - parentage allocation with microsatellite genotypes", "kivra-cli"};
    app.set_version_flag("--version", std::string(kivra::ProductTitle));
    app.require_subcommand(1);
    app.footer(
        "Allocates every offspring to its most likely pair of collected parents and decides, with a\n"
        "maximal offset tolerance in repeat units, whether each parent is collected or uncollected.\n"
        "Non-sexed: --parents FILE; sexed: --males FILE --females FILE. Results go to the folder\n"
        "--project NAME. Inputs are whitespace-separated genotype records (identifier, then one\n"
        "genotype per locus, e.g. 152160 = alleles 152 and 160). See: kivra-cli allocate --help");
    kivra::cli::AllocateOptions allocate;
    CLI::App* allocateCommand = kivra::cli::addAllocateCommand(app, allocate);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kivra::cli::ExitUsageError;
    }
    if (allocateCommand->parsed()) return kivra::cli::runAllocate(allocate, std::cout, std::cerr);
    return kivra::cli::ExitUsageError;
}
