/*
 * Gathers text in a fixed buffer and hands it to the file in large pieces. Write copies into the
 * buffer and calls Flush whenever it is full; Close flushes what is left before it closes the
 * file. Errors of the system come out as EInOutError throughout.
 */
#include <uflgen/generation/buffered_file.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <uflgen/generation/in_out_error.h>

namespace uflgen {

namespace {

constexpr int NotAFileError = 105;

int OpenForWriting(const std::filesystem::path& path) {
    int descriptor;
    // A signal can interrupt an open that waits, such as that of a named pipe; it is then tried
    // again.
    do {
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        throw EInOutError::FromSystemError(errno);
    }
    return descriptor;
}

// Regular files, character devices and pipes pass; a block device, for one, does not.
bool IsWritableKind(int descriptor) {
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        throw EInOutError::FromSystemError(errno);
    }
    return S_ISREG(status.st_mode) || S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode);
}

// The write core raises the system's error; the file layer names it in its own terms.
template <typename Step>
void AsInOutError(Step step) {
    try {
        step();
    } catch (const std::system_error& error) {
        throw EInOutError::FromSystemError(error.code().value());
    }
}

}  // namespace

BufferedFile::BufferedFile(const std::filesystem::path& path) : file_(OpenForWriting(path)) {
    if (!IsWritableKind(file_.get())) {
        throw EInOutError(NotAFileError, InOutErrorMessage(NotAFileError));
    }
}

void BufferedFile::Write(std::string_view text) {
    while (!text.empty()) {
        // Takes no more than the free room. A full buffer is flushed at once, so each pass moves
        // at least one byte: with 10 bytes free, a text of 25 goes in as 10, a flush, and the
        // rest.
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
    AsInOutError([this] { file_.WriteAll({buffer_, used_}); });
    // Reached only when the write succeeded; after an error the count stays as it was.
    used_ = 0;
}

void BufferedFile::Close() {
    Flush();
    AsInOutError([this] { file_.Close(); });
}

}  // namespace uflgen
