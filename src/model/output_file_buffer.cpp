#include "model/output_file_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kivra {
namespace {

constexpr std::size_t BufferSize = 1 << 16;

}  // namespace

// The buffer is made at the first file created or the first text written: a run holds the buffers of
// every file it may write, and the workers of a run hold a run's files without writing any.
OutputFileBuffer::OutputFileBuffer() = default;

void OutputFileBuffer::makeBuffer() {
    if (!buffer_.empty()) return;
    buffer_.resize(BufferSize);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputFileBuffer::~OutputFileBuffer() {
    abandon();
}

bool OutputFileBuffer::create(const std::string& path) {
    abandon();
    errno_ = 0;
    makeBuffer();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        errno_ = errno;
        return false;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) errno_ = errno;
    return fd_ >= 0;
}

bool OutputFileBuffer::writeAll(const char* data, std::size_t size) {
    if (fd_ < 0) {
        if (errno_ == 0) errno_ = EBADF;
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno_ == 0) errno_ = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool OutputFileBuffer::drain() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return pending == 0 || writeAll(buffer_.data(), pending);
}

OutputFileBuffer::int_type OutputFileBuffer::overflow(int_type c) {
    makeBuffer();
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize OutputFileBuffer::xsputn(const char* s, std::streamsize n) {
    makeBuffer();
    const std::size_t size = static_cast<std::size_t>(n);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    if (!drain()) return 0;
    if (size >= buffer_.size()) return writeAll(s, size) ? n : 0;
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(size));
    return n;
}

int OutputFileBuffer::sync() {
    return drain() ? 0 : -1;
}

bool OutputFileBuffer::close(bool toDisk) {
    if (fd_ < 0) return errno_ == 0;
    bool ok = drain();
    if (toDisk && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        if (errno_ == 0) errno_ = errno;
        ok = false;
    }
    if (::close(fd_) != 0 && errno != EINTR) {
        if (errno_ == 0) errno_ = errno;
        ok = false;
    }
    fd_ = -1;
    return ok && errno_ == 0;
}

void OutputFileBuffer::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

}  // namespace kivra
