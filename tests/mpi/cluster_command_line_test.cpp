// The command line of kivra-mpi: the options of kivra-cli simulate, and a manual page written from it.
#include "mpi/cluster_command_line.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <set>
#include <sstream>

#include "cli/command_line.h"
#include "support/test_files.h"

namespace kivra::mpi {
namespace {

std::set<std::string> optionNames(const CLI::App& command) {
    std::set<std::string> names;
    for (const CLI::Option* option : kivra::command_line::commandOptions(command))
        names.insert(option->get_name(false, true));
    return names;
}

// And how long a rank may stay silent.
TEST(ClusterCommandLine, SimulateTakesTheOptionsOfKivraCliSimulate) {
    CLI::App program(clusterProgramDescription(), "kivra-mpi");
    kivra::SimulateOptions options;
    ClusterOptions cluster;
    const CLI::App* simulate = addClusterCommandLine(program, options, cluster);
    const cli::CommandLine kivraCli;
    std::set<std::string> expected = optionNames(*kivraCli.program().get_subcommand("simulate"));
    expected.insert("--rank-timeout");
    EXPECT_EQ(optionNames(*simulate), expected);
    EXPECT_EQ(program.get_subcommands({}).size(), 1u);
}

TEST(ClusterCommandLine, ManualPageHasTheCommandTheSectionsAndReadsWithoutWarnings) {
    CLI::App program(clusterProgramDescription(), "kivra-mpi");
    kivra::SimulateOptions options;
    ClusterOptions cluster;
    const CLI::App* simulate = addClusterCommandLine(program, options, cluster);
    std::ostringstream out;
    kivra::command_line::writeManualPage(program, kivraMpiManualPage("/opt/examples"), out);
    const std::string page = out.str();
    EXPECT_EQ(page.rfind(".TH KIVRA\\-MPI 1 ", 0), 0u) << page.substr(0, 80);
    for (const CLI::Option* option : kivra::command_line::commandOptions(*simulate))
        EXPECT_NE(
            page.find(".TP\n\\fB" + kivra::command_line::roffEscape(option->get_name(false, true)) + "\\fR"),
            std::string::npos)
            << option->get_name();
    for (const char* part :
         {"\n.SH EXIT STATUS\n", "\n.SH ENVIRONMENT\n.PP\nKIVRA_THREADS: the worker threads of each rank",
          "\n.SH EXAMPLES\n",
          "mpirun \\-np 4 kivra\\-mpi simulate \\-\\-sample /opt/examples/simulation/sample.txt",
          "\n.SH SEE ALSO\n.BR kivra\\-cli (1),\n.BR kivra (1),\n.BR mpirun (1)\n"})
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
    // The examples are in their own section only.
    EXPECT_EQ(page.find("srun \\-\\-kill\\-on\\-bad\\-exit"),
              page.rfind("srun \\-\\-kill\\-on\\-bad\\-exit"));

    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    const test::TempDir dir;
    const std::string file = dir.write("kivra-mpi.1", page);
    const std::string warnings = dir.file("warnings.txt");
    EXPECT_EQ(std::system(("groff -man -ww -z '" + file + "' 2>'" + warnings + "'").c_str()), 0);
    EXPECT_EQ(test::readBytes(warnings), "");
}

}  // namespace
}  // namespace kivra::mpi
