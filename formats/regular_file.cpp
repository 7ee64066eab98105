/*
 * Reads a whole regular file into a string with plain system calls. The file is opened first and
 * its kind and size are then asked of the open descriptor, so the checks hold for the very file
 * that is read. OpenFile closes the descriptor on each way out, exceptions included, and ReadSome
 * hides interrupted calls from the loops.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <uflgen/formats/instance_reader.h>

namespace uflgen {
namespace {

const char* KindOf(mode_t mode) {
    return S_ISFIFO(mode)   ? "a named pipe"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "not a regular file";
}

// Owns the descriptor. A negative one, from a failed open, is held too and not closed.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    // A copy would close the same descriptor twice.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Takes the reason from errno, so it has to be called before another call can change that.
[[noreturn]] void ThrowCannotRead(const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), "cannot read '" + path.string() + "'");
}

// What one read call gives, 0 at the end of the file.
std::size_t ReadSome(int descriptor, char* into, std::size_t most,
                     const std::filesystem::path& path) {
    for (;;) {
        const ssize_t got = ::read(descriptor, into, most);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        // A signal that interrupts the read before any byte arrives is no failure: the call is
        // made again.
        if (errno != EINTR) {
            ThrowCannotRead(path);
        }
    }
}

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& path) {
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat facts {};
    // fstat is skipped after a failed open, which leaves errno with the reason of the open.
    if (file.get() < 0 || ::fstat(file.get(), &facts) != 0) {
        ThrowCannotRead(path);
    }
    if (S_ISDIR(facts.st_mode)) {
        // Opening a folder for reading succeeds, so errno holds no reason yet and is set by hand.
        errno = EISDIR;
        ThrowCannotRead(path);
    }
    if (!S_ISREG(facts.st_mode)) {
        throw InstanceReadError(path.string(), 0,
                                std::string(KindOf(facts.st_mode)) +
                                    ", not a regular file: instance files are read from regular "
                                    "files only");
    }
    // Sized once from the file's size, so that the text takes no more than the file; a file that
    // has grown meanwhile is read to its end all the same.
    std::string text(static_cast<std::size_t>(facts.st_size), '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const std::size_t got =
            ReadSome(file.get(), text.data() + filled, text.size() - filled, path);
        // The file has shrunk since fstat. Without this stop the loop would never end; the resize
        // below cuts off the unfilled zeros.
        if (got == 0) {
            break;
        }
        filled += got;
    }
    text.resize(filled);
    // Only a text filled to its expected size can have more behind it. A file of 10 bytes that
    // grew by 4 gives 14, and one that reports size 0 is read entirely here.
    if (filled == static_cast<std::size_t>(facts.st_size)) {
        char more[1 << 16];
        while (const std::size_t got = ReadSome(file.get(), more, sizeof more, path)) {
            text.append(more, got);
        }
    }
    return text;
}

}  // namespace uflgen
