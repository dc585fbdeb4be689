#pragma once

#include <streambuf>
#include <string>
#include <vector>

namespace kivra {

// The stream buffer of a result file's temporary name. The name is created anew for each run: what is
// there (a stale file, a symbolic link) is removed first, and the file is then created exclusively,
// never through a link, so a write can only land in a file of this run. The first failing system
// call is kept with its error number.
class OutputFileBuffer : public std::streambuf {
  public:
    OutputFileBuffer();
    ~OutputFileBuffer() override;
    OutputFileBuffer(const OutputFileBuffer&) = delete;
    OutputFileBuffer& operator=(const OutputFileBuffer&) = delete;

    // Removes whatever has the name path, then creates it; false (errno kept) when it cannot.
    bool create(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // Writes what is buffered, flushes the file to the disk (unless toDisk is false: a file that is
    // about to be removed) and closes it; false on a failure.
    bool close(bool toDisk = true);
    // Closes without flushing to the disk (the file is thrown away).
    void abandon();
    int failureErrno() const { return errno_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    void makeBuffer();
    bool writeAll(const char* data, std::size_t size);
    bool drain();

    int fd_ = -1;
    int errno_ = 0;
    std::vector<char> buffer_;
};

}  // namespace kivra
