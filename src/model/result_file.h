#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "model/output_file_buffer.h"
#include "model/run_record.h"
#include "model/status.h"
#include "model/text_writer.h"

namespace kivra {

// One result (or generated) file of a run. It is written under a temporary name beside its path
// ("<path>.part") and reaches its path only when the run ends well, so a run that fails, stops on an
// exception or is interrupted never leaves a file that looks complete, and the file of an earlier
// run at that path stays intact until the new run has finished. Every write is checked.
//
// How an engine uses it:
//     ResultFile results(paths.results);          // or open() later; "Cannot create file" if !isOpen()
//     results.writer().text("...").endl();
//     ...
//     // at the end of the run, with the files whose keep choice is clear as dropped:
//     if (Status s = commitResultFiles({&results, &matrices}, {&matrices}); !s) return s.message();
// Leaving a ResultFile without committing it (an error return, an exception) removes its temporary
// file. A program that traps interruptions calls removeTemporaryFilesOnInterrupt() from its handler.
class ResultFile {
  public:
    ResultFile();
    explicit ResultFile(const std::string& path);
    ~ResultFile();
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Creates the temporary file of path anew (whatever had its name is removed first, a link is never
    // followed); whatever an earlier open wrote is discarded.
    void open(const std::string& path);
    bool isOpen() const { return buffer_.isOpen(); }
    bool opened() const { return !path_.empty(); }  // open() was called in this run
    // Writes what is still buffered, flushes the file to the disk (not a file the run drops) and
    // closes it; a failure is kept for status().
    void close(bool toDisk = true);
    const std::string& path() const { return path_; }
    std::string temporaryPath() const { return temporaryPathOf(path_); }
    TextWriter& writer() { return writer_; }

    // Ok, or "Cannot write file: <path> (<reason>)" once a write or the closing failed.
    Status status() const;

    // After close(): moves the written file to its path, replacing an earlier file there.
    Status moveIntoPlace();
    // The run's temporary file now has the path: it is no longer removed on an interruption.
    void markMoved();
    // Removes the temporary file; the path is not touched.
    void discard();

    static std::string temporaryPathOf(const std::string& path) { return path + ".part"; }

  private:
    void forget();

    OutputFileBuffer buffer_;
    std::ostream stream_{&buffer_};
    TextWriter writer_;
    std::string path_;
    bool created_ = false;
    bool pending_ = false;  // the temporary file exists and is neither moved nor removed
    bool closeFailed_ = false;
    int closeErrno_ = 0;
    int registration_ = -1;
};

// What a commit does beside moving the run's files into place.
struct RunCommit {
    // Files of an earlier run that the run deletes without writing them again.
    std::vector<std::string> removed;
    // Where the run's record goes ("<project>/Run.tsv"), and the record; none when empty or null.
    std::string recordPath;
    const RunRecord* record = nullptr;
};

// Ends the result files of a run: every file opened in the run is closed, flushed to the disk and
// checked; if one failed nothing is moved (the message of the first failure is returned, the earlier
// run's files are kept). Otherwise each file is moved into place, except the dropped ones (keep choice
// clear, or removed by the run's end step): they are not moved, and a file of an earlier run at their
// path is removed, as a file created by the run and deleted at its end would be; so are the paths of
// commit.removed. With a record, Run.tsv lists the files moved into place.
// All or nothing: the earlier files are first set aside; when any step fails (a folder in the way of
// a name, say) every earlier file is put back and no new file stays. The folders are flushed to the
// disk after the last rename.
Status commitResultFiles(const std::vector<ResultFile*>& files, const std::vector<const ResultFile*>& dropped,
                         const RunCommit& commit = {});

// "Cannot write file: <path> (<reason>)" for a system error number (0: no reason given).
std::string cannotWriteMessage(const std::string& path, int errorNumber);
// That message as a write failure.
Failure writeFailure(const std::string& path, int errorNumber);

// Writes a whole small file directly (no temporary name), checked.
Status writeWholeFile(const std::string& path, const std::string& bytes);

// A file (not a result) that the interruption handler removes too, until keepOnInterrupt(slot);
// the slot, or -1 when none is free.
int removeOnInterrupt(const std::string& path);
void keepOnInterrupt(int slot);

// For a signal handler (async-signal-safe): removes the temporary file of every ResultFile not yet
// committed. Returns false while files are being moved into place: the handler should then let the
// run finish, since its results are complete.
bool removeTemporaryFilesOnInterrupt() noexcept;

}  // namespace kivra
