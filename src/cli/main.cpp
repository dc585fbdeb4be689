#include <iostream>

#include "cli/command_line.h"

int main(int argc, char** argv) {
    kivra::cli::CommandLine commandLine;
    return commandLine.run(argc, argv, std::cout, std::cerr);
}
