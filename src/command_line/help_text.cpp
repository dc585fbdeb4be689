#include "command_line/help_text.h"

namespace kivra::command_line {
namespace {

bool isVerbatimLine(std::string_view line) {
    return line.size() >= 2 && line[0] == ' ' && line[1] == ' ';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

const std::vector<HelpSection>& sharedHelpSections() {
    static const std::vector<HelpSection> sections = {
        {"INPUT FILES", {InputFilesHelp, GroupsHelp}},
        {"EXIT STATUS", {ExitStatusHelp}},
        {"ENVIRONMENT", {EnvironmentHelp}},
    };
    return sections;
}

std::string wrapText(std::string_view text, std::size_t width, std::size_t indent, std::size_t startColumn) {
    std::string out;
    std::size_t column = startColumn;
    bool lineEmpty = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (!word.empty()) {
            if (!lineEmpty && column + 1 + word.size() > width) {
                out += '\n';
                out.append(indent, ' ');
                column = indent;
                lineEmpty = true;
            }
            if (!lineEmpty) {
                out += ' ';
                ++column;
            }
            out += word;
            column += word.size();
            lineEmpty = false;
        }
        start = end + 1;
    }
    return out;
}

std::vector<HelpParagraph> parseHelpText(std::string_view text) {
    std::vector<HelpParagraph> paragraphs;
    HelpParagraph current;
    auto finish = [&] {
        if (!current.empty()) paragraphs.push_back(std::move(current));
        current.clear();
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (trimmed(line).empty()) {
            finish();
        } else if (isVerbatimLine(line)) {
            std::string_view kept = line.substr(2);
            while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\r')) kept.remove_suffix(1);
            current.push_back({std::string(kept), true});
        } else if (!current.empty() && !current.back().verbatim) {
            current.back().text += ' ';
            current.back().text += trimmed(line);
        } else {
            current.push_back({std::string(trimmed(line)), false});
        }
        start = end + 1;
    }
    finish();
    return paragraphs;
}

std::string helpFooter(const std::vector<std::string_view>& paragraphs, std::size_t width) {
    std::string out;
    for (const std::string_view source : paragraphs) {
        for (const HelpParagraph& paragraph : parseHelpText(source)) {
            if (!out.empty()) out += "\n\n";
            for (std::size_t k = 0; k < paragraph.size(); ++k) {
                if (k > 0) out += '\n';
                if (paragraph[k].verbatim)
                    out += "  " + paragraph[k].text;
                else
                    out += wrapText(paragraph[k].text, width);
            }
        }
    }
    return out;
}

}  // namespace kivra::command_line
