#include "mpi/cluster_command_line.h"

#include <CLI/CLI.hpp>
#include <string_view>

#include "app/project.h"
#include "command_line/help_formatter.h"
#include "command_line/help_text.h"
#include "command_line/simulate_command.h"

namespace kivra::mpi {
namespace {

constexpr std::string_view ClusterHelp =
    "Runs the simulation of kivra-cli simulate, with the same options and the same result files, on the "
    "ranks of an MPI job. Every rank draws the whole run from the seed and works out the iterations rank 0 "
    "hands out to it; rank 0 merges them and writes every file. The input files must be readable at the "
    "same paths on every machine; only rank 0 writes. Messages and the final message come from rank 0.";

constexpr std::string_view ClusterExample =
    "Examples:\n"
    "  mpirun -np 8 kivra-mpi simulate --parents parents.txt --loci loci.txt --project trial \\\n"
    "    --offspring-count 200 --iterations 10 --error-model 0.002,0.008,0.98,0.008,0.002 \\\n"
    "    --strategy all-subsets --seed 7\n"
    "  srun --mpi=pmix --kill-on-bad-exit=1 kivra-mpi simulate ...";

constexpr std::string_view ClusterEnvironmentHelp =
    "KIVRA_THREADS: the worker threads of each rank when --threads is not given (default: the CPUs a rank "
    "may use - its affinity mask, its cgroup CPU quota, SLURM_CPUS_PER_TASK - shared among the ranks of its "
    "machine on the same CPUs). KIVRA_MPI_STATISTICS=1: after the run, rank 0 "
    "prints on stderr the jobs, the bytes of results received from the other ranks and the bytes per "
    "iteration.";

}  // namespace

std::string clusterProgramDescription() {
    return std::string(ProductTitle) + " - " + std::string(command_line::ProgramPurpose) + " on MPI ranks";
}

CLI::App* addClusterCommandLine(CLI::App& program, SimulateOptions& options, ClusterOptions& cluster) {
    command_line::useHelpFormatter(program);
    program.set_version_flag("--version", std::string(ProductTitle));
    program.require_subcommand(1);
    program.footer(command_line::helpFooter({ClusterHelp, ClusterExample, ClusterEnvironmentHelp}));
    CLI::App* simulate = command_line::addSimulateCommand(program, options);
    simulate
        ->add_option("--rank-timeout", cluster.rankTimeoutSeconds,
                     "Seconds a rank may stay silent (a stopped process, a machine stuck on its file system) "
                     "before rank 0 ends the job naming it, default " +
                         std::to_string(DefaultRankTimeoutSeconds))
        ->type_name("S")
        ->check(CLI::Range(1, 7 * 24 * 3600));
    simulate->footer(simulate->get_footer() + "\n\n" +
                     command_line::helpFooter({ClusterHelp, ClusterEnvironmentHelp}));
    return simulate;
}

command_line::ManualPageInfo kivraMpiManualPage(const std::string& examplesFolder) {
    const std::string& x = examplesFolder;
    command_line::ManualPageInfo info;
    info.title = ProductTitle;
    info.purpose = std::string(command_line::ProgramPurpose) + " on the ranks of an MPI job";
    info.sections = {{"INPUT FILES", {command_line::InputFilesHelp}},
                     {"EXIT STATUS", {command_line::ExitStatusHelp}},
                     {"ENVIRONMENT", {ClusterEnvironmentHelp}}};
    info.files = {{x, "Example data sets of kivra-cli, installed by the package kivra."}};
    info.examples = {
        std::string(ClusterExample),
        "All subsets of the loci of the example sample on four ranks of this machine; the files in trial "
        "are those kivra-cli simulate writes with the same options:\n"
        "  mpirun -np 4 kivra-mpi simulate --sample " +
            x +
            "/simulation/sample.txt \\\n"
            "      --collected 20 --uncollected 10 --uncollected-sample " +
            x +
            "/simulation/sample.txt \\\n"
            "      --loci " +
            x +
            "/simulation/loci.txt --project trial --offspring-count 20 \\\n"
            "      --iterations 4 --strategy all-subsets --start-size 8 \\\n"
            "      --error-model 0.002,0.008,0.98,0.008,0.002 --seed 7",
        "On several machines, list them in a hostfile (a line such as \"node1 slots=16\" per machine) and "
        "give each machine one rank that uses all its cores:\n"
        "  mpirun --hostfile hosts --map-by ppr:1:node --bind-to none kivra-mpi simulate ...",
    };
    info.seeAlso = {"kivra-cli(1)", "kivra(1)", "mpirun(1)"};
    return info;
}

}  // namespace kivra::mpi
