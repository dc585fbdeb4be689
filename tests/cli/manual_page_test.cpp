// The manual page of kivra-cli, written from the command line itself: markup that man(7) reads without
// warnings, every command with its options, and usage lines that name only options the command has.
#include "command_line/manual_page.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <set>
#include <sstream>

#include "cli/command_line.h"
#include "cli/kivra_cli_page.h"
#include "command_line/help_formatter.h"
#include "command_line/help_text.h"
#include "support/test_files.h"

namespace kivra::cli {

using namespace command_line;

namespace {

std::string pageOf(const CLI::App& program, ManualPageInfo info = kivraCliManualPage("/opt/examples")) {
    info.title = "KIVRA 9.9";
    info.purpose = "a test program";
    std::ostringstream out;
    writeManualPage(program, info, out);
    return out.str();
}

// The command lines of the examples, continued lines joined, as words.
std::vector<std::vector<std::string>> exampleCommands(const ManualPageInfo& info) {
    std::vector<std::vector<std::string>> commands;
    bool continued = false;
    for (const std::string& text : info.examples)
        for (const HelpParagraph& paragraph : parseHelpText(text))
            for (const HelpLine& line : paragraph) {
                if (!line.verbatim) continue;
                if (!continued) commands.emplace_back();
                std::istringstream in(line.text);
                for (std::string word; in >> word;)
                    if (word != "\\") commands.back().push_back(word);
                continued = line.text.ends_with("\\");
            }
    return commands;
}

std::set<std::string> optionWords(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        if (word.rfind("--", 0) != 0 && word.rfind("(--", 0) != 0 && word.rfind("[--", 0) != 0) continue;
        word.erase(0, word.find("--"));
        while (!word.empty() && (word.back() == ']' || word.back() == ')')) word.pop_back();
        words.insert(word);
    }
    return words;
}

TEST(ManualPage, EscapesDashesBackslashesAndLinesThatLookLikeRequests) {
    EXPECT_EQ(roffEscape("--use a-b C:\\x"), "\\-\\-use a\\-b C:\\ex");

    CLI::App program("test", "tool");
    useHelpFormatter(program);
    program.footer(".starts with a dot\n\n'starts with a quote");
    CLI::App* command = program.add_subcommand("run", "Run it");
    command->add_option("--input", "Input file, .txt")->type_name("FILE");
    const std::string page = pageOf(program);
    EXPECT_NE(page.find("\n\\&.starts with a dot\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n\\&'starts with a quote\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-input\\fR \\fIFILE\\fR\nInput file, .txt\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find(".SY tool\n.B run\n[\\fIOPTIONS\\fR]\n.YS\n"), std::string::npos) << page;
}

TEST(ManualPage, SharedParagraphsAppearOnceInTheirOwnSection) {
    CLI::App program("test", "tool");
    useHelpFormatter(program);
    for (const char* name : {"one", "two"}) {
        CLI::App* command = program.add_subcommand(name, "A command");
        command->footer(helpFooter({"Own text of the command.", ExitStatusHelp}));
    }
    const std::string page = pageOf(program);
    const std::string lead = "\nExit codes:\n";
    const std::size_t first = page.find(lead);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(page.find(lead, first + 1), std::string::npos) << page;
    EXPECT_GT(first, page.find(".SH EXIT STATUS"));
    EXPECT_NE(page.find("\n.SS two\n.PP\nA command.\n.PP\nOwn text of the command.\n"), std::string::npos)
        << page;
}

TEST(ManualPage, UsageLinesNameEveryOptionOfTheirCommandAndNoOther) {
    const CommandLine commandLine;
    for (const CLI::App* command : commandLine.program().get_subcommands({})) {
        const std::vector<std::string> synopsis = synopsisOf(*command);
        ASSERT_FALSE(synopsis.empty()) << command->get_name() << " has no usage line (setSynopsis)";
        std::set<std::string> named;
        for (const std::string& line : synopsis) named.merge(optionWords(line));
        std::set<std::string> options;
        for (const CLI::Option* option : commandOptions(*command)) {
            if (option->nonpositional())
                options.insert(option->get_name(false, false));
            else
                EXPECT_EQ(synopsis[0].rfind(option->get_name() + " ", 0), 0u) << synopsis[0];
        }
        EXPECT_EQ(named, options) << command->get_name();
    }
}

TEST(ManualPage, PageOfTheCommandLineHasEveryCommandAndReadsWithoutWarnings) {
    const CommandLine commandLine;
    const std::string page = pageOf(commandLine.program());
    for (const CLI::App* command : commandLine.program().get_subcommands({})) {
        EXPECT_NE(page.find("\n.SS " + roffEscape(command->get_name()) + "\n"), std::string::npos);
        for (const CLI::Option* option : commandOptions(*command)) {
            const std::string font = option->nonpositional() ? "\\fB" : "\\fI";
            EXPECT_NE(page.find(".TP\n" + font + roffEscape(option->get_name(false, true)) + "\\fR"),
                      std::string::npos)
                << option->get_name();
        }
    }
    for (const HelpSection& section : sharedHelpSections())
        EXPECT_NE(page.find("\n.SH " + std::string(section.title) + "\n"), std::string::npos);

    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    const test::TempDir dir;
    const std::string file = dir.write("kivra-cli.1", page);
    const std::string warnings = dir.file("warnings.txt");
    EXPECT_EQ(std::system(("groff -man -ww -z '" + file + "' 2>'" + warnings + "'").c_str()), 0);
    EXPECT_EQ(test::readBytes(warnings), "");
}

TEST(ManualPage, ExamplesShowEveryCommandWithOptionsItHas) {
    const CommandLine commandLine;
    const ManualPageInfo info = kivraCliManualPage("/opt/examples");
    std::set<std::string> shown;
    for (const std::vector<std::string>& words : exampleCommands(info)) {
        ASSERT_GE(words.size(), 2u);
        ASSERT_EQ(words[0], "kivra-cli");
        const CLI::App* command = commandLine.program().get_subcommand(words[1]);
        shown.insert(words[1]);
        std::set<std::string> options;
        for (const CLI::Option* option : commandOptions(*command))
            options.insert(option->get_name(false, false));
        for (const std::string& word : words)
            if (word.starts_with("--")) {
                EXPECT_TRUE(options.count(word)) << words[1] << " has no option " << word;
            }
    }
    for (const CLI::App* command : commandLine.program().get_subcommands({}))
        EXPECT_TRUE(shown.count(command->get_name())) << "no example of " << command->get_name();

    const std::string page = pageOf(commandLine.program());
    EXPECT_NE(page.find("\n.SH EXAMPLES\n.PP\nAllocate the non\\-sexed example data set"), std::string::npos);
    EXPECT_NE(page.find("\n.SH SEE ALSO\n.BR kivra (1),\n.BR kivra\\-mpi (1)\n"), std::string::npos) << page;
}

// --help and the page show what an option takes (FILE, N, NAMES...), never CLI11's TEXT or INT.
TEST(ManualPage, EveryOptionValueIsNamedForWhatItTakes) {
    const CommandLine commandLine;
    for (const CLI::App* command : commandLine.program().get_subcommands({}))
        for (const CLI::Option* option : commandOptions(*command)) {
            if (!option->nonpositional() || option->get_expected_max() == 0) continue;
            const std::string type = option->get_type_name();
            EXPECT_FALSE(type.empty()) << command->get_name() << " " << option->get_name();
            for (const char* generic : {"TEXT", "INT", "UINT", "FLOAT", "NUMBER", "ENUM", ":"})
                EXPECT_EQ(type.find(generic), std::string::npos)
                    << command->get_name() << " " << option->get_name() << ": " << type;
        }
}

TEST(ManualPage, AParagraphIsWrittenOnce) {
    CLI::App program("test", "tool");
    useHelpFormatter(program);
    program.footer(helpFooter({"Shared by the program and its command.", "Example:\n  tool run --input a"}));
    CLI::App* command = program.add_subcommand("run", "Run it");
    command->footer(helpFooter({"Shared by the program and its command.", "Own text."}));
    ManualPageInfo info;
    info.examples = {"Example:\n  tool run --input a"};
    const std::string page = pageOf(program, info);
    const std::string shared = "Shared by the program and its command.";
    EXPECT_EQ(page.find(shared, page.find(shared) + 1), std::string::npos) << page;
    EXPECT_GT(page.find("Example:"), page.find(".SH EXAMPLES")) << page;
    EXPECT_NE(page.find("Own text."), std::string::npos);
    EXPECT_EQ(page.find(".SH SEE ALSO"), std::string::npos);
    EXPECT_EQ(page.find(".SH FILES"), std::string::npos);
}

}  // namespace
}  // namespace kivra::cli
