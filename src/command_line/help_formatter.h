#pragma once

#include <CLI/CLI.hpp>
#include <map>
#include <string>
#include <vector>

namespace kivra::command_line {

// The help printer of kivra-cli: CLI11's layout, with a command's own usage lines where it has them.
// One formatter is shared by the program and every command (commands take it from the program when
// they are added), so the usage lines are also there for the manual page.
class HelpFormatter : public CLI::Formatter {
  public:
    void setSynopsis(const CLI::App& command, std::vector<std::string> lines) {
        synopses_[&command] = std::move(lines);
    }
    // The usage lines of the command, each the arguments after the command's name; empty when none were set.
    std::vector<std::string> synopsis(const CLI::App& command) const;

    std::string make_usage(const CLI::App* app, std::string name) const override;

  private:
    std::map<const CLI::App*, std::vector<std::string>> synopses_;
};

// Installs a HelpFormatter on the program; call before adding its commands.
void useHelpFormatter(CLI::App& program);

// The usage lines of a command after its name, one per form of the command, e.g.
// "--offspring FILE --loci FILE [--threads N]". Options are written as --name, values in capitals,
// alternatives as ( A | B ), optional parts in [ ]; together the lines name every option of the command.
void setSynopsis(CLI::App& command, std::vector<std::string> lines);
std::vector<std::string> synopsisOf(const CLI::App& command);

}  // namespace kivra::command_line
