#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "command_line/help_text.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kivra::command_line {

struct ManualFile {
    std::string path;
    std::string description;
};

// What a page holds beside its program's definitions. Texts are help texts (command_line/help_text.h): the
// examples are paragraphs of running text, each with its command lines indented by two blanks.
struct ManualPageInfo {
    std::string title;                  // the program and its version, e.g. "KIVRA 1.0"
    std::string purpose;                // the one line of the NAME section
    std::vector<HelpSection> sections;  // shown once each after the commands (input files, exit status...)
    std::vector<ManualFile> files;
    std::vector<std::string> examples;
    std::vector<std::string> seeAlso;  // other pages, as "kivra(1)"
};

// Writes a manual page (man(7) markup) from a command line itself: the usage lines, descriptions,
// options and help texts of the program and of every command, then the sections of info, the files,
// the examples and the other pages. Where a section, an example or the description shows a paragraph,
// the commands' texts leave it out.
void writeManualPage(const CLI::App& program, const ManualPageInfo& info, std::ostream& out);

// The options of a command, those of its option groups included, without its help flag.
std::vector<const CLI::Option*> commandOptions(const CLI::App& command);

// Text made safe for man(7): backslashes and dashes escaped, no line taken for a request.
std::string roffEscape(const std::string& text);

}  // namespace kivra::command_line
