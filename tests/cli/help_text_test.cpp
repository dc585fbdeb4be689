// Help texts: paragraphs written once, wrapped for --help and read back for the manual page.
#include "command_line/help_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kivra::command_line {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(HelpText, ParagraphsSplitAtBlankLinesAndKeepIndentedLines) {
    const auto paragraphs = parseHelpText(
        "Running text that was\nwrapped by hand.\n\n  \nExit codes:\n  0  completed\n  1  input "
        "error\nAfter.\n");
    ASSERT_EQ(paragraphs.size(), 2u);
    ASSERT_EQ(paragraphs[0].size(), 1u);
    EXPECT_EQ(paragraphs[0][0].text, "Running text that was wrapped by hand.");
    ASSERT_EQ(paragraphs[1].size(), 4u);
    EXPECT_FALSE(paragraphs[1][0].verbatim);
    EXPECT_TRUE(paragraphs[1][1].verbatim);
    EXPECT_EQ(paragraphs[1][1].text, "0  completed");
    EXPECT_TRUE(paragraphs[1][2].verbatim);
    EXPECT_EQ(paragraphs[1][3].text, "After.");
    EXPECT_FALSE(paragraphs[1][3].verbatim);
}

TEST(HelpText, WrapKeepsLinesWithinWidthAndLongWordsWhole) {
    const std::string wrapped = wrapText("aaaa bbbb cccc dddddddddddddddd ee", 10, 2);
    EXPECT_EQ(wrapped, "aaaa bbbb\n  cccc\n  dddddddddddddddd\n  ee");
    EXPECT_EQ(wrapText("aaaa bbbb", 10, 6, 6), "aaaa\n      bbbb");
}

TEST(HelpText, FooterWrapsForTheTerminalAndReadsBackUnchanged) {
    for (const HelpSection& section : sharedHelpSections()) {
        const std::string footer = helpFooter(section.paragraphs, 60);
        for (const std::string& line : lines(footer)) EXPECT_LE(line.size(), 80u) << line;
        std::vector<HelpParagraph> expected;
        for (const std::string_view p : section.paragraphs)
            for (HelpParagraph& q : parseHelpText(p)) expected.push_back(q);
        const std::vector<HelpParagraph> back = parseHelpText(footer);
        ASSERT_EQ(back.size(), expected.size()) << section.title;
        for (std::size_t k = 0; k < back.size(); ++k) {
            ASSERT_EQ(back[k].size(), expected[k].size()) << section.title;
            for (std::size_t n = 0; n < back[k].size(); ++n) {
                EXPECT_EQ(back[k][n].text, expected[k][n].text);
                EXPECT_EQ(back[k][n].verbatim, expected[k][n].verbatim);
            }
        }
    }
}

}  // namespace
}  // namespace kivra::command_line
