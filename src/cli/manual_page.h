#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kivra::cli {

struct ManualPageInfo {
    std::string title;           // the program and its version, e.g. "KIVRA 1.0"
    std::string purpose;         // the one line of the NAME section
    std::string examplesFolder;  // where the example data sets are installed
};

// Writes the manual page of kivra-cli (man(7) markup) from the command line itself: the usage lines,
// descriptions, options and help texts of the program and of every command, then the shared sections
// (input files, exit status, environment), the installed examples and an example run.
void writeManualPage(const CLI::App& program, const ManualPageInfo& info, std::ostream& out);

// The options of a command, those of its option groups included, without its help flag.
std::vector<const CLI::Option*> commandOptions(const CLI::App& command);

// Text made safe for man(7): backslashes and dashes escaped, no line taken for a request.
std::string roffEscape(const std::string& text);

}  // namespace kivra::cli
