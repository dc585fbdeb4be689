#include <CLI/CLI.hpp>
#include <iostream>

#include "app/project.h"
#include "cli/allocate.h"

int main(int argc, char** argv) {
    CLI::App app{"KIVRA 1.0 - parentage allocation with microsatellite genotypes", "kivra-cli"};
    app.set_version_flag("--version", std::string(kivra::ProductTitle));
    app.require_subcommand(1);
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
