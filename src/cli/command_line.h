#pragma once

#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/allocate.h"
#include "cli/import.h"
#include "cli/loci.h"
#include "cli/simulate.h"

namespace kivra::cli {

// The kivra-cli program: its commands with their options and help texts. The program runs it; the
// manual page is written from it, so the page and --help tell the same.
// A new command: its options as a member, its add...Command call in the constructor, its run in run().
class CommandLine {
  public:
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    const CLI::App& program() const { return program_; }

    // Parses the arguments and runs the chosen command; returns the exit code.
    int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  private:
    CLI::App program_;
    AllocateOptions allocate_;
    CLI::App* allocateCommand_ = nullptr;
    SimulateOptions simulate_;
    CLI::App* simulateCommand_ = nullptr;
    ImportOptions import_;
    CLI::App* importCommand_ = nullptr;
    LociOptions loci_;
    CLI::App* lociCommand_ = nullptr;
};

}  // namespace kivra::cli
