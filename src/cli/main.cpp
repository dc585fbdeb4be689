#include <iostream>

#include "cli/command_line.h"
#include "model/thread_heaps.h"

int main(int argc, char** argv) {
    kivra::reserveThreadHeaps();
    kivra::cli::CommandLine commandLine;
    return commandLine.run(argc, argv, std::cout, std::cerr);
}
