#include <uflgen/generation/buffered_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <uflgen/generation/in_out_error.h>

namespace uflgen {

namespace {

constexpr int NotAFileError = 105;

int OpenForWriting(const std::filesystem::path& path) {
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        throw EInOutError::FromSystemError(errno);
    }
    return descriptor;
}

bool IsWritableKind(int descriptor) {
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        throw EInOutError::FromSystemError(errno);
    }
    return S_ISREG(status.st_mode) || S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode);
}

void WriteAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t taken = ::write(descriptor, data, size);
        if (taken < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw EInOutError::FromSystemError(errno);
        }
        data += taken;
        size -= static_cast<std::size_t>(taken);
    }
}

}  // namespace

BufferedFile::BufferedFile(const std::filesystem::path& path) : descriptor_(OpenForWriting(path)) {
    try {
        if (!IsWritableKind(descriptor_)) {
            throw EInOutError(NotAFileError, InOutErrorMessage(NotAFileError));
        }
    } catch (...) {
        ::close(descriptor_);
        throw;
    }
}

BufferedFile::~BufferedFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void BufferedFile::Write(std::string_view text) {
    while (!text.empty()) {
        std::size_t taken = std::min(text.size(), BufferSize - used_);
        std::memcpy(buffer_ + used_, text.data(), taken);
        used_ += taken;
        text.remove_prefix(taken);
        if (used_ == BufferSize) {
            Flush();
        }
    }
}

void BufferedFile::Flush() {
    WriteAll(descriptor_, buffer_, used_);
    used_ = 0;
}

void BufferedFile::Close() {
    Flush();
    int descriptor = std::exchange(descriptor_, -1);
    // Linux releases the descriptor even when close reports EINTR, so only other errors count.
    if (::close(descriptor) != 0 && errno != EINTR) {
        throw EInOutError::FromSystemError(errno);
    }
}

}  // namespace uflgen
