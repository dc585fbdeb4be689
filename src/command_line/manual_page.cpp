#include "command_line/manual_page.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>

#include "command_line/help_formatter.h"
#include "command_line/help_text.h"

namespace kivra::command_line {
namespace {

bool sameParagraph(const HelpParagraph& a, const HelpParagraph& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const HelpLine& x, const HelpLine& y) {
        return x.verbatim == y.verbatim && x.text == y.text;
    });
}

// The paragraphs that the sections and examples of the page show.
std::vector<HelpParagraph> sectionParagraphs(const ManualPageInfo& info) {
    std::vector<HelpParagraph> all;
    for (const HelpSection& section : info.sections)
        for (const std::string_view text : section.paragraphs)
            for (HelpParagraph& p : parseHelpText(text)) all.push_back(std::move(p));
    for (const std::string& text : info.examples)
        for (HelpParagraph& p : parseHelpText(text)) all.push_back(std::move(p));
    return all;
}

std::string lineSafe(const std::string& escaped) {
    if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) return "\\&" + escaped;
    return escaped;
}

void writeParagraph(const HelpParagraph& paragraph, std::ostream& out) {
    out << ".PP\n";
    bool inVerbatim = false;
    for (const HelpLine& line : paragraph) {
        if (line.verbatim != inVerbatim) {
            out << (line.verbatim ? ".RS 2\n.nf\n" : ".fi\n.RE\n");
            inVerbatim = line.verbatim;
        }
        out << lineSafe(roffEscape(line.text)) << '\n';
    }
    if (inVerbatim) out << ".fi\n.RE\n";
}

// Writes the paragraphs of a help text that are not among those shown elsewhere; returns those written.
std::vector<HelpParagraph> writeHelpText(const std::string& text, const std::vector<HelpParagraph>& shown,
                                         std::ostream& out) {
    std::vector<HelpParagraph> written;
    for (HelpParagraph& paragraph : parseHelpText(text)) {
        const bool seen = std::any_of(shown.begin(), shown.end(),
                                      [&](const HelpParagraph& s) { return sameParagraph(s, paragraph); });
        if (seen) continue;
        writeParagraph(paragraph, out);
        written.push_back(std::move(paragraph));
    }
    return written;
}

// "kivra(1)" as .BR kivra (1)
std::string pageReference(const std::string& page) {
    const std::size_t open = page.find('(');
    if (open == std::string::npos) return ".B " + roffEscape(page);
    return ".BR " + roffEscape(page.substr(0, open)) + " " + page.substr(open);
}

// A value in a usage line: written in capitals, such as FILE, N or P-2,P-1,P0,P+1,P+2.
bool isValueName(const std::string& word) {
    return !word.empty() && std::isupper(static_cast<unsigned char>(word[0])) &&
           std::all_of(word.begin(), word.end(), [](unsigned char c) {
               return std::isupper(c) || std::isdigit(c) || c == '_' || c == '.' || c == ',' || c == '+' ||
                      c == '-' || c == '=';
           });
}

// A usage line in man(7) fonts: options bold, values italic, brackets and bars plain.
std::string synopsisMarkup(const std::string& synopsis) {
    std::string out;
    std::size_t start = 0;
    while (start < synopsis.size()) {
        std::size_t end = synopsis.find(' ', start);
        if (end == std::string::npos) end = synopsis.size();
        std::string word = synopsis.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        std::size_t head = 0;
        while (head < word.size() && (word[head] == '(' || word[head] == '[')) ++head;
        std::size_t tail = word.size();
        while (tail > head && (word[tail - 1] == ')' || word[tail - 1] == ']')) --tail;
        const std::string core = word.substr(head, tail - head);
        std::string marked = roffEscape(core);
        if (core.rfind('-', 0) == 0)
            marked = "\\fB" + marked + "\\fR";
        else if (isValueName(core))
            marked = "\\fI" + marked + "\\fR";
        if (!out.empty()) out += ' ';
        out += word.substr(0, head) + marked + word.substr(tail);
    }
    return out;
}

std::string optionNames(const CLI::Option& option) {
    std::string names = option.get_name(false, true);
    std::string out;
    for (char c : names) out += c == ',' ? std::string(", ") : std::string(1, c);
    return out;
}

void writeOption(const CLI::Option& option, std::ostream& out) {
    if (!option.nonpositional()) {
        out << ".TP\n\\fI" << roffEscape(option.get_name()) << "\\fR\n"
            << lineSafe(roffEscape(option.get_description())) << '\n';
        return;
    }
    out << ".TP\n\\fB" << roffEscape(optionNames(option)) << "\\fR";
    if (option.get_expected_max() > 0 && !option.get_type_name().empty())
        out << " \\fI" << roffEscape(option.get_type_name()) << "\\fR";
    out << '\n' << lineSafe(roffEscape(option.get_description())) << '\n';
}

std::string sentence(std::string text) {
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

std::vector<const CLI::App*> commandsOf(const CLI::App& program) {
    return program.get_subcommands([](const CLI::App* c) { return !c->get_name().empty(); });
}

std::vector<const CLI::App*> optionGroupsOf(const CLI::App& command) {
    return command.get_subcommands([](const CLI::App* c) { return c->get_name().empty(); });
}

}  // namespace

std::vector<const CLI::Option*> commandOptions(const CLI::App& command) {
    std::vector<const CLI::Option*> options;
    for (const CLI::Option* option : command.get_options())
        if (option != command.get_help_ptr()) options.push_back(option);
    for (const CLI::App* group : optionGroupsOf(command))
        for (const CLI::Option* option : group->get_options())
            if (option != group->get_help_ptr()) options.push_back(option);
    return options;
}

std::string roffEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

namespace {

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One synopsis per way of calling each command, then the call for help and the global options.
void writeSynopsis(const CLI::App& program, const std::vector<const CLI::App*>& commands, std::ostream& out) {
    const std::string name = program.get_name();
    out << ".SH SYNOPSIS\n";
    for (const CLI::App* command : commands) {
        out << ".SY " << roffEscape(name) << "\n.B " << roffEscape(command->get_name()) << '\n';
        std::vector<std::string> lines = synopsisOf(*command);
        if (lines.empty()) lines.push_back("[OPTIONS]");
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k > 0)
                out << ".SY " << roffEscape(name) << "\n.B " << roffEscape(command->get_name()) << '\n';
            out << synopsisMarkup(lines[k]) << "\n.YS\n";
        }
    }
    out << ".SY " << roffEscape(name) << "\n\\fICOMMAND\\fR \\fB\\-\\-help\\fR\n.YS\n";
    out << ".SY " << roffEscape(name) << '\n';
    std::string globals;
    for (const CLI::Option* option : program.get_options()) {
        if (!globals.empty()) globals += " | ";
        globals += option->get_name(false, false);
    }
    out << synopsisMarkup(globals) << "\n.YS\n";
}

// Each command with its description, its help text (less the paragraphs already shown) and its options.
void writeCommands(const std::vector<const CLI::App*>& commands, std::vector<HelpParagraph>& shown,
                   std::ostream& out) {
    out << ".SH COMMANDS\n";
    out << ".PP\nEvery command also takes \\fB\\-h\\fR, \\fB\\-\\-help\\fR: print its help and exit.\n";
    for (const CLI::App* command : commands) {
        out << ".SS " << roffEscape(command->get_name()) << '\n';
        out << ".PP\n" << lineSafe(roffEscape(sentence(command->get_description()))) << '\n';
        writeHelpText(command->get_footer(), shown, out);
        for (const CLI::Option* option : command->get_options())
            if (option != command->get_help_ptr()) writeOption(*option, out);
        for (const CLI::App* group : optionGroupsOf(*command)) {
            out << ".PP\n\\fI" << lineSafe(roffEscape(group->get_group())) << ":\\fR\n";
            for (const CLI::Option* option : group->get_options())
                if (option != group->get_help_ptr()) writeOption(*option, out);
        }
    }
}

// The sections after the commands: the page's own, its files, its examples and the pages it refers to.
void writeClosingSections(const ManualPageInfo& info, std::ostream& out) {
    for (const HelpSection& section : info.sections) {
        out << ".SH " << section.title << '\n';
        for (const std::string_view text : section.paragraphs)
            for (const HelpParagraph& paragraph : parseHelpText(text)) writeParagraph(paragraph, out);
    }
    if (!info.files.empty()) {
        out << ".SH FILES\n";
        for (const ManualFile& file : info.files)
            out << ".TP\n.I " << roffEscape(file.path) << '\n'
                << lineSafe(roffEscape(file.description)) << '\n';
    }
    if (!info.examples.empty()) {
        out << ".SH EXAMPLES\n";
        for (const std::string& text : info.examples)
            for (const HelpParagraph& paragraph : parseHelpText(text)) writeParagraph(paragraph, out);
    }
    if (!info.seeAlso.empty()) {
        out << ".SH SEE ALSO\n";
        for (std::size_t k = 0; k < info.seeAlso.size(); ++k)
            out << pageReference(info.seeAlso[k]) << (k + 1 < info.seeAlso.size() ? ",\n" : "\n");
    }
}

}  // namespace

void writeManualPage(const CLI::App& program, const ManualPageInfo& info, std::ostream& out) {
    const std::string name = program.get_name();
    std::vector<HelpParagraph> shown = sectionParagraphs(info);
    const std::vector<const CLI::App*> commands = commandsOf(program);

    out << ".TH " << roffEscape(upperCase(name)) << " 1 \"\" \"" << roffEscape(info.title)
        << "\" \"User Commands\"\n";
    out << ".nh\n.nr HY 0\n";  // no hyphenated option or file names
    out << ".SH NAME\n" << roffEscape(name) << " \\- " << roffEscape(info.purpose) << '\n';
    writeSynopsis(program, commands, out);

    out << ".SH DESCRIPTION\n";
    // The commands leave out what the description says for all of them.
    for (HelpParagraph& p : writeHelpText(program.get_footer(), shown, out)) shown.push_back(std::move(p));

    out << ".SH OPTIONS\n";
    for (const CLI::Option* option : program.get_options()) writeOption(*option, out);
    writeCommands(commands, shown, out);
    writeClosingSections(info, out);
}

}  // namespace kivra::command_line
