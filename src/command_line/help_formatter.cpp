#include "command_line/help_formatter.h"

#include <memory>

#include "command_line/help_text.h"

namespace kivra::command_line {
namespace {

HelpFormatter* helpFormatterOf(const CLI::App& command) {
    return dynamic_cast<HelpFormatter*>(command.get_formatter().get());
}

}  // namespace

std::vector<std::string> HelpFormatter::synopsis(const CLI::App& command) const {
    const auto found = synopses_.find(&command);
    return found == synopses_.end() ? std::vector<std::string>() : found->second;
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
    const std::vector<std::string> lines = synopsis(*app);
    if (lines.empty()) return CLI::Formatter::make_usage(app, name);
    std::string usage;
    for (const std::string& line : lines) {
        const std::string lead = (usage.empty() ? "Usage: " : "       ") + name + " ";
        usage += lead + wrapText(line, 100, lead.size(), lead.size()) + "\n";
    }
    return usage;
}

void useHelpFormatter(CLI::App& program) {
    program.formatter(std::make_shared<HelpFormatter>());
}

void setSynopsis(CLI::App& command, std::vector<std::string> lines) {
    if (HelpFormatter* formatter = helpFormatterOf(command))
        formatter->setSynopsis(command, std::move(lines));
}

std::vector<std::string> synopsisOf(const CLI::App& command) {
    const HelpFormatter* formatter = helpFormatterOf(command);
    return formatter ? formatter->synopsis(command) : std::vector<std::string>();
}

}  // namespace kivra::command_line
