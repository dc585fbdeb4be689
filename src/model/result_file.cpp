#include "model/result_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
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

std::string cannotWriteMessage(const std::string& path, int errorNumber) {
    const std::string reason =
        errorNumber != 0 ? std::generic_category().message(errorNumber) : std::string("write failed");
    return "Cannot write file: " + path + " (" + reason + ")";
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
    stream_.open(temporary, std::ios::binary | std::ios::trunc);
    created_ = stream_.is_open();
    pending_ = created_;
    if (!created_) forget();
}

void ResultFile::close() {
    if (!stream_.is_open()) return;
    errno = 0;
    stream_.close();
    if (stream_.fail() && !closeFailed_) {
        closeFailed_ = true;
        closeErrno_ = errno;
    }
}

Status ResultFile::status() const {
    if (!opened()) return {};
    if (!created_) return Status::error("Cannot create file: " + path_);
    if (writer_.failed()) return Status::error(cannotWriteMessage(path_, writer_.failureErrno()));
    if (closeFailed_) return Status::error(cannotWriteMessage(path_, closeErrno_));
    return {};
}

Status ResultFile::moveIntoPlace() {
    close();
    std::error_code ec;
    std::filesystem::rename(temporaryPath(), path_, ec);
    if (ec) {
        discard();
        return Status::error(cannotWriteMessage(path_, ec.value()));
    }
    pending_ = false;
    forget();
    return {};
}

void ResultFile::discard() {
    if (path_.empty()) return;
    if (stream_.is_open()) stream_.close();
    if (pending_) std::remove(temporaryPath().c_str());
    pending_ = false;
    forget();
}

void ResultFile::forget() {
    releaseTemporary(std::exchange(registration_, -1));
}

Status commitResultFiles(const std::vector<ResultFile*>& files,
                         const std::vector<const ResultFile*>& dropped) {
    for (ResultFile* f : files) f->close();
    for (ResultFile* f : files) {
        if (Status s = f->status(); !s) {
            for (ResultFile* g : files) g->discard();
            return s;
        }
    }
    commitsRunning.fetch_add(1);
    if (interrupted.load()) {
        commitsRunning.fetch_sub(1);
        return Status::error("The run was interrupted");
    }
    Status result;
    for (ResultFile* f : files) {
        if (!f->opened()) continue;
        if (std::find(dropped.begin(), dropped.end(), f) != dropped.end()) {
            f->discard();
            std::error_code ec;
            std::filesystem::remove(f->path(), ec);
        } else if (Status s = f->moveIntoPlace(); !s && result.ok()) {
            result = s;
        }
    }
    commitsRunning.fetch_sub(1);
    return result;
}

Status writeWholeFile(const std::string& path, const std::string& bytes) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Status::error(cannotWriteMessage(path, errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    const int writeErrno = errno;
    if (!out) return Status::error(cannotWriteMessage(path, writeErrno));
    out.close();
    if (out.fail()) return Status::error(cannotWriteMessage(path, errno));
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
