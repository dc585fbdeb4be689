#pragma once

#include <string>

#include "model/status.h"

namespace kivra {

// The file in a project folder that a run holds an advisory lock on while it runs.
inline constexpr const char* ProjectLockName = ".kivra-run.lock";

// "Project <name> is in use by another run"
std::string projectInUseMessage(const std::string& projectName);

// The project folder of one run, locked for as long as the object holds it: a second run into the
// same folder (from this or another program) is refused at once instead of mixing its files with the
// first one's. The lock file is removed when the lock is released, and on an interruption.
class ProjectLock {
  public:
    ProjectLock() = default;
    ~ProjectLock() { release(); }
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    // Takes the lock of the folder of projectName (which exists); projectInUseMessage when another
    // run holds it, "Cannot write file: <lock file> (<reason>)" when the lock file cannot be made.
    Status acquire(const std::string& folder, const std::string& projectName);
    bool held() const { return fd_ >= 0; }
    void release();

  private:
    int fd_ = -1;
    int registration_ = -1;
    std::string path_;
};

}  // namespace kivra
