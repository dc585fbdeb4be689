// The manual page of kivra-cli, written from the command line itself: markup that man(7) reads without
// warnings, every command with its options, and usage lines that name only options the command has.
#include "cli/manual_page.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <set>
#include <sstream>

#include "cli/command_line.h"
#include "cli/help_formatter.h"
#include "cli/help_text.h"
#include "support/test_files.h"

namespace kivra::cli {
namespace {

std::string pageOf(const CLI::App& program) {
    std::ostringstream out;
    writeManualPage(program, {"KIVRA 9.9", "a test program", "/opt/examples"}, out);
    return out.str();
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

}  // namespace
}  // namespace kivra::cli
