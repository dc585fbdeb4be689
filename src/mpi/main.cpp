// kivra-mpi: a simulation of kivra-cli simulate shared by the ranks of an MPI job.
#include <mpi.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <new>
#include <sstream>
#include <string_view>

#include "app/allocation_setup.h"
#include "app/exit_codes.h"
#include "app/interruption.h"
#include "app/project.h"
#include "app/simulation_request.h"
#include "model/run_record.h"
#include "model/thread_heaps.h"
#include "mpi/cluster_command_line.h"
#include "mpi/cluster_simulation.h"
#include "mpi/collectives.h"
#include "mpi/launch_check.h"
#include "mpi/messages.h"

namespace {

// The program with its one command; help, version and usage errors printed by rank 0 only.
int runProgram(int argc, char** argv, int rank) {
    using namespace kivra;
    std::ostringstream nowhere;
    std::ostream& out = rank == 0 ? std::cout : nowhere;
    std::ostream& err = rank == 0 ? std::cerr : nowhere;

    CLI::App program(mpi::clusterProgramDescription(), "kivra-mpi");
    SimulateOptions options;
    mpi::ClusterOptions cluster;
    mpi::addClusterCommandLine(program, options, cluster);
    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = program.exit(e, out, err);  // help and version end with 0
        return code == 0 ? ExitCompleted : exitCodeOf(FailureKind::Usage);
    }
    if (rank == 0) installInterruptHandlers();
    options.commandLine = commandLineText(argc, argv);

    MPI_Comm comm;
    MPI_Comm_dup(MPI_COMM_WORLD, &comm);
    int code = exitCodeOf(FailureKind::Memory);
    try {
        // Every rank must run with rank 0's options, but for its threads, which suit its machine.
        std::string arguments;
        for (int k = 1; k < argc; ++k) {
            const std::string_view argument = argv[k];
            if (argument == "--threads") ++k;
            if (argument == "--threads" || argument.starts_with("--threads=")) continue;
            arguments.append(argument).push_back('\0');
        }
        code = mpi::runClusterSimulation(options, cluster, arguments, comm, out, err);
    } catch (const std::bad_alloc&) {
        // Ends every rank; the rank that ran out says so, whichever it is.
        std::cerr << (rank == 0 ? std::string(NotEnoughMemoryToRunMessage)
                                : mpi::rankFailure(rank, mpi::hostName(), NotEnoughMemoryToRunMessage))
                  << std::endl;
        MPI_Abort(MPI_COMM_WORLD, exitCodeOf(FailureKind::Memory));
    }
    MPI_Comm_free(&comm);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    kivra::reserveThreadHeaps();
    if (kivra::mpi::startedBySrunWithoutPmix(kivra::mpi::processEnvironment)) {
        // Open MPI would fail in MPI_Init with a page of text from every task.
        if (kivra::mpi::firstTaskOfStep(kivra::mpi::processEnvironment))
            std::cerr << kivra::mpi::SrunWithoutPmixMessage << std::endl;
        return kivra::exitCodeOf(kivra::FailureKind::Input);
    }
    int provided = MPI_THREAD_SINGLE;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    int code = 0;
    if (provided < MPI_THREAD_FUNNELED) {
        // The merge and the workers run on threads of their own beside the thread that talks to MPI.
        const kivra::Failure refused{
            kivra::FailureKind::Input,
            "kivra-mpi needs an MPI library that allows threads (MPI_THREAD_FUNNELED)"};
        std::ostringstream nowhere;
        code = kivra::reportFailure(refused, rank == 0 ? std::cerr : nowhere);
    } else {
        code = runProgram(argc, argv, rank);
    }
    std::cout.flush();
    std::cerr.flush();
    MPI_Finalize();
    // Rank 0 alone gives the exit code of the run (mpirun and srun pass it on). A rank that ended with
    // another code would make mpirun stop the others at once, and rank 0 could be stopped before its
    // own end.
    return rank == 0 ? code : 0;
}
