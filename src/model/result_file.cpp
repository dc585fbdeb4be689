#include "model/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>
#include <utility>

namespace kivra {
namespace {

// Temporary files not yet committed, kept where a signal handler can read them: fixed slots of
// plain characters, claimed and released with atomic flags (no allocation, no lock).
constexpr int TemporarySlots = 256;
constexpr std::size_t TemporaryPathRoom = 4096;
std::array<std::atomic<bool>, TemporarySlots> slotClaimed{};
std::array<std::atomic<bool>, TemporarySlots> slotReady{};
char slotPaths[TemporarySlots][TemporaryPathRoom];
std::atomic<int> commitsRunning{0};
std::atomic<bool> interrupted{false};

// A slot for path, or -1 when none is free (the file is then only removed by its owner).
int registerTemporary(const std::string& path) {
    if (path.size() >= TemporaryPathRoom) return -1;
    for (int k = 0; k < TemporarySlots; ++k) {
        bool expected = false;
        if (slotClaimed[k].compare_exchange_strong(expected, true)) {
            std::memcpy(slotPaths[k], path.c_str(), path.size() + 1);
            slotReady[k].store(true);
            return k;
        }
    }
    return -1;
}

void releaseTemporary(int slot) {
    if (slot < 0) return;
    slotReady[slot].store(false);
    slotClaimed[slot].store(false);
}

}  // namespace

int removeOnInterrupt(const std::string& path) {
    return registerTemporary(path);
}

void keepOnInterrupt(int slot) {
    releaseTemporary(slot);
}

std::string cannotWriteMessage(const std::string& path, int errorNumber) {
    const std::string reason =
        errorNumber != 0 ? std::generic_category().message(errorNumber) : std::string("write failed");
    return "Cannot write file: " + path + " (" + reason + ")";
}

Failure writeFailure(const std::string& path, int errorNumber) {
    return {FailureKind::Write, cannotWriteMessage(path, errorNumber)};
}

ResultFile::ResultFile() : writer_(stream_) {}

ResultFile::ResultFile(const std::string& path) : writer_(stream_) {
    open(path);
}

ResultFile::~ResultFile() {
    discard();
}

void ResultFile::open(const std::string& path) {
    discard();
    path_ = path;
    closeFailed_ = false;
    closeErrno_ = 0;
    writer_ = TextWriter(stream_);
    stream_.clear();
    const std::string temporary = temporaryPathOf(path);
    registration_ = registerTemporary(temporary);
    created_ = buffer_.create(temporary);
    pending_ = created_;
    if (!created_) forget();
}

void ResultFile::close(bool toDisk) {
    if (!buffer_.isOpen()) return;
    stream_.flush();
    if (!buffer_.close(toDisk) && !closeFailed_) {
        closeFailed_ = true;
        closeErrno_ = buffer_.failureErrno();
    }
}

Status ResultFile::status() const {
    if (!opened()) return {};
    if (!created_) return Failure{FailureKind::Write, "Cannot create file: " + path_};
    if (writer_.failed()) return writeFailure(path_, writer_.failureErrno());
    if (closeFailed_) return writeFailure(path_, closeErrno_);
    return {};
}

Status ResultFile::moveIntoPlace() {
    close();
    if (::rename(temporaryPath().c_str(), path_.c_str()) != 0) {
        const int error = errno;
        discard();
        return writeFailure(path_, error);
    }
    markMoved();
    return {};
}

void ResultFile::markMoved() {
    pending_ = false;
    forget();
}

void ResultFile::discard() {
    if (path_.empty()) return;
    buffer_.abandon();
    if (pending_) ::unlink(temporaryPath().c_str());
    pending_ = false;
    forget();
}

void ResultFile::forget() {
    releaseTemporary(std::exchange(registration_, -1));
}

namespace {

// One name the commit changes: the run's file moves to it (incoming), or the earlier file there goes.
struct CommitTarget {
    std::string path;
    ResultFile* incoming = nullptr;
    std::string aside;     // the earlier file's second name while the commit runs; empty: none
    bool linked = false;   // aside is a second link: the earlier file is still at path
    bool placed = false;   // incoming is at path
    bool removed = false;  // the earlier file no longer has path
};

// Gives the earlier file at target.path a second name beside it ("<name>.old", "<name>.old2", ...),
// never replacing a file: a hard link where the file system has them, else a rename. Errno on failure.
int setAside(CommitTarget& target) {
    struct stat st {};
    if (::lstat(target.path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return target.incoming ? EISDIR : 0;  // only a file of ours is replaced
    for (int k = 1; k < 1000; ++k) {
        const std::string aside = target.path + ".old" + (k > 1 ? std::to_string(k) : std::string());
        if (::link(target.path.c_str(), aside.c_str()) == 0) {
            target.aside = aside;
            target.linked = true;
            return 0;
        }
        if (errno == EEXIST) continue;
        struct stat other {};
        if (::lstat(aside.c_str(), &other) == 0) continue;
        if (::rename(target.path.c_str(), aside.c_str()) != 0) return errno;
        target.aside = aside;
        target.removed = true;
        return 0;
    }
    return EEXIST;
}

// Puts every earlier file back at its name and takes the run's files away.
void rollBack(std::vector<CommitTarget>& targets) {
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
        if (!t->aside.empty()) {
            if (t->placed || t->removed) ::rename(t->aside.c_str(), t->path.c_str());
            ::unlink(t->aside.c_str());
        } else if (t->placed) {
            ::unlink(t->path.c_str());
        }
    }
}

void syncFolders(const std::vector<CommitTarget>& targets) {
    std::vector<std::string> folders;
    for (const CommitTarget& t : targets) {
        const std::size_t slash = t.path.rfind('/');
        std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : t.path.substr(0, slash);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fsync(fd);
        ::close(fd);
    }
}

std::uintmax_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

Status commitTargets(std::vector<CommitTarget>& targets) {
    for (CommitTarget& t : targets) {
        if (const int error = setAside(t); error != 0) {
            rollBack(targets);
            return writeFailure(t.path, error);
        }
    }
    for (CommitTarget& t : targets) {
        if (t.incoming) {
            if (::rename(t.incoming->temporaryPath().c_str(), t.path.c_str()) != 0) {
                const int error = errno;
                rollBack(targets);
                return writeFailure(t.path, error);
            }
            t.placed = true;
            t.incoming->markMoved();
        } else if (t.linked) {
            if (::unlink(t.path.c_str()) != 0 && errno != ENOENT) {
                const int error = errno;
                rollBack(targets);
                return writeFailure(t.path, error);
            }
            t.removed = true;
        }
    }
    for (const CommitTarget& t : targets)
        if (!t.aside.empty()) ::unlink(t.aside.c_str());
    syncFolders(targets);
    return {};
}

// Closes the files, those kept going to the disk side by side: each then waits for its own writes only.
void closeResultFiles(const std::vector<ResultFile*>& files, const std::vector<const ResultFile*>& dropped) {
    std::vector<ResultFile*> kept;
    for (ResultFile* f : files) {
        if (std::find(dropped.begin(), dropped.end(), f) == dropped.end() && f->isOpen())
            kept.push_back(f);
        else
            f->close(false);
    }
    std::vector<std::thread> closing;
    for (std::size_t k = 1; k < kept.size(); ++k) {
        try {
            closing.emplace_back([f = kept[k]] { f->close(true); });
        } catch (const std::system_error&) {
            kept[k]->close(true);  // no thread for it: closed here
        }
    }
    if (!kept.empty()) kept.front()->close(true);
    for (std::thread& t : closing) t.join();
}

}  // namespace

Status commitResultFiles(const std::vector<ResultFile*>& files, const std::vector<const ResultFile*>& dropped,
                         const RunCommit& commit) {
    auto discardAll = [&files] {
        for (ResultFile* g : files) g->discard();
    };
    closeResultFiles(files, dropped);
    for (ResultFile* f : files) {
        if (Status s = f->status(); !s) {
            discardAll();
            return s;
        }
    }
    std::vector<CommitTarget> targets;
    auto addTarget = [&targets](const std::string& path, ResultFile* incoming) {
        for (const CommitTarget& t : targets)
            if (t.path == path) return;
        CommitTarget target;
        target.path = path;
        target.incoming = incoming;
        targets.push_back(std::move(target));
    };
    std::vector<RecordedFile> written;
    for (ResultFile* f : files) {
        if (!f->opened()) continue;
        if (std::find(dropped.begin(), dropped.end(), f) != dropped.end()) continue;
        addTarget(f->path(), f);
        written.push_back({f->path(), sizeOf(f->temporaryPath())});
    }
    ResultFile recordFile;
    if (commit.record && !commit.recordPath.empty()) {
        const std::size_t slash = commit.recordPath.rfind('/');
        const std::string folder =
            slash == std::string::npos ? std::string() : commit.recordPath.substr(0, slash);
        recordFile.open(commit.recordPath);
        recordFile.writer().text(
            runRecordText(*commit.record, folder, written, std::chrono::system_clock::now()));
        recordFile.close();
        if (Status s = recordFile.status(); !s) {
            discardAll();
            return s;
        }
        addTarget(recordFile.path(), &recordFile);
    }
    for (ResultFile* f : files) {
        if (!f->opened() || std::find(dropped.begin(), dropped.end(), f) == dropped.end()) continue;
        f->discard();
        addTarget(f->path(), nullptr);
    }
    for (const std::string& path : commit.removed) addTarget(path, nullptr);

    commitsRunning.fetch_add(1);
    if (interrupted.load()) {
        commitsRunning.fetch_sub(1);
        return Status::error("The run was interrupted", FailureKind::Interrupted);
    }
    Status result = commitTargets(targets);
    commitsRunning.fetch_sub(1);
    if (!result) discardAll();
    return result;
}

Status writeWholeFile(const std::string& path, const std::string& bytes) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return writeFailure(path, errno);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    const int writeErrno = errno;
    if (!out) return writeFailure(path, writeErrno);
    out.close();
    if (out.fail()) return writeFailure(path, errno);
    return {};
}

bool removeTemporaryFilesOnInterrupt() noexcept {
    interrupted.store(true);
    if (commitsRunning.load() > 0) return false;
    for (int k = 0; k < TemporarySlots; ++k)
        if (slotReady[k].load()) ::unlink(slotPaths[k]);
    return true;
}

}  // namespace kivra
