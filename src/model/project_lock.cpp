#include "model/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/result_file.h"

namespace kivra {

std::string projectInUseMessage(const std::string& projectName) {
    return "Project " + projectName + " is in use by another run";
}

Status ProjectLock::acquire(const std::string& folder, const std::string& projectName) {
    release();
    const std::string path = folder + "/" + ProjectLockName;
    // A run releasing its lock removes the file: a lock taken on a file that no longer has the name
    // is taken again on the file that has it now.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return writeFailure(path, errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) return Status::error(projectInUseMessage(projectName));
            return writeFailure(path, error);
        }
        struct stat locked {
        }, named{};
        if (::fstat(fd, &locked) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            fd_ = fd;
            path_ = path;
            registration_ = removeOnInterrupt(path);
            return {};
        }
        ::close(fd);
    }
    return Status::error(projectInUseMessage(projectName));
}

void ProjectLock::release() {
    if (fd_ < 0) return;
    keepOnInterrupt(registration_);
    registration_ = -1;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace kivra
