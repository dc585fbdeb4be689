#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivra::command_line {

// Help texts are written once as paragraphs and shown both by --help (wrapped for the terminal) and
// in the manual page. Inside a paragraph, a line that begins with two spaces is kept as written (a
// command, a table row); the other lines are running text.

inline constexpr std::string_view ProgramPurpose = "parentage allocation with microsatellite genotypes";

inline constexpr std::string_view ProgramSummary =
    "Allocates every offspring to its most likely pair of collected parents and decides, with a maximal "
    "offset tolerance in repeat units, whether each parent is collected or uncollected. Simulations of "
    "pseudo-offspring of known parents measure how often such allocations are correct.";

inline constexpr std::string_view CommandHelpHint =
    "Run kivra-cli COMMAND --help for the options of a command.";

inline constexpr std::string_view InputFilesHelp =
    "Input files are whitespace-separated tokens; lines carry no meaning. Names of loci file: one name per "
    "locus (at most 50 loci, names of at most 14 bytes). Genotype files: records of an identifier (at "
    "most 15 bytes) followed by one genotype per locus, in the order of the names of loci. A genotype "
    "is the two alleles written with the same number of digits, concatenated (152160 = 152 and 160; "
    "000000 = missing).";

inline constexpr std::string_view GroupsHelp =
    "A parental record \"*\" separates groups: pairs are formed within a group only (sexed: the k-th "
    "group of males with the k-th group of females).";

inline constexpr std::string_view ExitStatusHelp =
    "Exit codes:\n"
    "  0  completed\n"
    "  1  input error (or not enough memory), reported on stderr\n"
    "  2  usage error: unknown, missing or conflicting options\n"
    "  3  allele sizes of a used locus not in step (see \"Stepping error file.xls\")\n"
    "  130, 143, 129  interrupted (Ctrl-C, SIGTERM, SIGHUP): no result file written";

inline constexpr std::string_view EnvironmentHelp =
    "KIVRA_THREADS: the number of worker threads when --threads is not given (default: all cores).";

// A titled group of paragraphs that the manual page shows once, in its own section, even where several
// commands repeat its paragraphs in their --help.
struct HelpSection {
    std::string_view title;
    std::vector<std::string_view> paragraphs;
};

// The sections shared by the commands: input files, exit status, environment.
const std::vector<HelpSection>& sharedHelpSections();

// One paragraph of a help text: running text and, in order, the lines kept as written.
struct HelpLine {
    std::string text;
    bool verbatim = false;  // a line kept as written (without its two leading spaces)
};
using HelpParagraph = std::vector<HelpLine>;

// Splits a help text at its blank lines; running text lines of a paragraph are joined by single spaces.
std::vector<HelpParagraph> parseHelpText(std::string_view text);

// Running text broken at blanks so that no line passes width; lines after the first begin with indent
// blanks (a word longer than a line stays whole). The first line starts at startColumn.
std::string wrapText(std::string_view text, std::size_t width, std::size_t indent = 0,
                     std::size_t startColumn = 0);

// The paragraphs laid out for a terminal: running text wrapped at width columns, a blank line between
// paragraphs, no final line end (the help printer adds it).
std::string helpFooter(const std::vector<std::string_view>& paragraphs, std::size_t width = 100);

}  // namespace kivra::command_line
