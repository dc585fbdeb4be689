#include <CLI/CLI.hpp>
#include <iostream>
#include <new>

#include "app/allocation_setup.h"
#include "app/project.h"
#include "cli/allocate.h"
#include "cli/import.h"
#include "cli/interruption.h"
#include "cli/simulate.h"

namespace {

// A first argument that is neither an option nor a subcommand: name it and the subcommands there are.
std::string unknownSubcommandMessage(CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return {};
    const std::string given = argv[1];
    std::string known;
    for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->get_name() == given) return {};
        known += (known.empty() ? "" : ", ") + sub->get_name();
    }
    return "Unknown subcommand '" + given + "'; the subcommands are: " + known;
}

}  // namespace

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
    kivra::cli::SimulateOptions simulate;
    CLI::App* simulateCommand = kivra::cli::addSimulateCommand(app, simulate);
    kivra::cli::ImportOptions import;
    CLI::App* importCommand = kivra::cli::addImportCommand(app, import);
    if (const std::string unknown = unknownSubcommandMessage(app, argc, argv); !unknown.empty()) {
        std::cerr << unknown << "\nRun with --help for more information.\n";
        return kivra::cli::ExitUsageError;
    }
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
    kivra::cli::installInterruptHandlers();
    try {
        if (allocateCommand->parsed()) return kivra::cli::runAllocate(allocate, std::cout, std::cerr);
        if (simulateCommand->parsed()) return kivra::cli::runSimulate(simulate, std::cout, std::cerr);
        if (importCommand->parsed()) return kivra::cli::runImport(import, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << kivra::NotEnoughMemoryToRunMessage << '\n';
        return kivra::cli::ExitInputError;
    }
    return kivra::cli::ExitUsageError;
}
