#include "cli/cli_run.h"

#include <sys/wait.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace kivra::test {

CliRun runCli(const TempDir& dir, const std::string& fixture, const std::string& args,
              const std::function<void(const TempDir&)>& prepare) {
    for (const auto& entry : fs::directory_iterator(fs::path(KIVRA_CLI_DATA) / fixture))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir.path() / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    if (prepare) prepare(dir);
    const std::string command = "cd '" + dir.path().string() + "' && KIVRA_THREADS=2 '" KIVRA_CLI_PATH "' " +
                                args + " >stdout.txt 2>stderr.txt </dev/null";
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readBytes(dir.file("stdout.txt"));
    run.err = readBytes(dir.file("stderr.txt"));
    return run;
}

std::set<std::string> fileNames(const fs::path& folder) {
    std::set<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
    return names;
}

}  // namespace kivra::test
