#include <uflgen/series/whole_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <utility>

#include <uflgen/generation/file_descriptor.h>
#include <uflgen/series/message_names.h>

#include "whole_file_at.h"

namespace uflgen {

namespace {

[[noreturn]] void RaiseSystemError() { throw std::system_error(errno, std::generic_category()); }

// A name in the way that the system would let a rename replace.
struct NotARegularFile {};

// A name no other temporary of this process has; another process's (or an old run's) may still
// hold it, so the caller creates it exclusively and tries the next name when it is taken.
std::string TemporaryName(const std::string& name) {
    static std::atomic<unsigned long> counter{0};
    return "." + name + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Gives create (a call that makes the named entry exclusively, returning false with errno set on
// failure) fresh temporary names until one is free, and returns it.
template <typename Create>
std::string CreateTemporary(const std::string& name, Create create) {
    for (;;) {
        std::string temporary = TemporaryName(name);
        if (create(temporary)) {
            return temporary;
        }
        if (errno != EEXIST) {
            RaiseSystemError();
        }
    }
}

// Gives the unnamed file the name in the folder; false with errno set when that fails. Linking
// the descriptor itself (AT_EMPTY_PATH) spares the kernel the lookup of /proc/self/fd/N, some 6 %
// of a series' time, but is allowed only with CAP_DAC_READ_SEARCH; without it the call fails
// with ENOENT, once, and the process links through /proc from then on.
bool LinkUnnamed(int file, int folder, const std::string& name) {
    static std::atomic<bool> byDescriptor{true};
    if (byDescriptor) {
        if (::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
            return true;
        }
        if (errno != ENOENT) {
            return false;
        }
        byDescriptor = false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A file system without unnamed files says EOPNOTSUPP; a kernel that does not know them, EISDIR.
bool IsWithoutUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR; }

void TakeOverMode(const FileDescriptor& file, std::optional<mode_t> mode) {
    if (mode && ::fchmod(file.get(), *mode) != 0) {
        RaiseSystemError();
    }
}

// One file of the folder, whose descriptor every call is relative to.
class WholeFileWrite {
public:
    WholeFileWrite(int folder, const std::string& name, Replacement replacement)
        : folder_(folder), name_(name), replacement_(replacement) {}

    void ThroughUnnamed(int descriptor, const FileContent& content) const;
    void ThroughNamed(const FileContent& content) const;

private:
    std::optional<mode_t> ModeToKeep() const;
    void Replace(const std::string& temporary) const;

    int folder_;
    const std::string& name_;
    Replacement replacement_;
};

// The permission bits that the new file takes over from the regular file it replaces, judged on
// what a link points to: none when the name is free, points nowhere, or the write is fresh. A
// rename would put a regular file in the place of a folder, a device or a pipe of the name, and
// of a file that the user may not write, so those are refused here.
std::optional<mode_t> WholeFileWrite::ModeToKeep() const {
    if (replacement_ == Replacement::Fresh) {
        return std::nullopt;
    }
    struct stat status;
    if (::fstatat(folder_, name_.c_str(), &status, 0) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        RaiseSystemError();
    }
    if (S_ISDIR(status.st_mode)) {
        throw std::system_error(EISDIR, std::generic_category());
    }
    if (!S_ISREG(status.st_mode)) {
        throw NotARegularFile();
    }
    if (::faccessat(folder_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
        RaiseSystemError();
    }
    return status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
}

// The unnamed file gets its name by a link, which refuses to replace a file; a file that exists
// already is replaced through a named link to the same data and a rename. Only then is the old
// file looked at, so that a new file costs no more calls than it needs. The link names the file
// through its descriptor, so it is made before the close; a failed close can mean lost data, so
// the name is taken back then.
void WholeFileWrite::ThroughUnnamed(int descriptor, const FileContent& content) const {
    FileDescriptor file(descriptor);
    content(file);
    const auto linkTo = [&](const std::string& target) {
        return LinkUnnamed(file.get(), folder_, target);
    };
    if (linkTo(name_)) {
        try {
            file.Close();
        } catch (...) {
            ::unlinkat(folder_, name_.c_str(), 0);
            throw;
        }
        return;
    }
    if (errno != EEXIST) {
        RaiseSystemError();
    }
    TakeOverMode(file, ModeToKeep());
    const std::string temporary = CreateTemporary(name_, linkTo);
    try {
        file.Close();
    } catch (...) {
        ::unlinkat(folder_, temporary.c_str(), 0);
        throw;
    }
    Replace(temporary);
}

void WholeFileWrite::ThroughNamed(const FileContent& content) const {
    const std::optional<mode_t> mode = ModeToKeep();
    int descriptor = -1;
    const std::string temporary = CreateTemporary(name_, [&](const std::string& candidate) {
        descriptor =
            ::openat(folder_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return descriptor >= 0;
    });
    try {
        FileDescriptor file(descriptor);
        TakeOverMode(file, mode);
        content(file);
        file.Close();
    } catch (...) {
        ::unlinkat(folder_, temporary.c_str(), 0);
        throw;
    }
    Replace(temporary);
}

void WholeFileWrite::Replace(const std::string& temporary) const {
    if (::renameat(folder_, temporary.c_str(), folder_, name_.c_str()) != 0) {
        const int reason = errno;
        ::unlinkat(folder_, temporary.c_str(), 0);
        throw std::system_error(reason, std::generic_category());
    }
}

// A sink that hands its text to the file.
class FileSink final : public TextSink {
public:
    explicit FileSink(const FileDescriptor& file) : file_(file) {}

private:
    void Take(std::string_view bytes) override { file_.WriteAll(bytes); }

    const FileDescriptor& file_;
};

}  // namespace

FileContent SinkContent(const TextWriter& write) {
    return [&write](const FileDescriptor& file) {
        FileSink sink(file);
        write(sink);
        sink.Drain();
    };
}

FileWriteError::FileWriteError(std::error_code code, std::filesystem::path path, std::string reason)
    : std::system_error(code),
      path_(std::move(path)),
      reason_(std::move(reason)),
      message_("cannot write " + QuotedPath(path_) + ": " + reason_) {}

void WriteWholeFileAt(int folder, const std::string& name, const FileContent& content,
                      Replacement replacement, Temporaries temporaries) {
    const WholeFileWrite write(folder, name, replacement);
    try {
        if (temporaries == Temporaries::Unnamed) {
            const int file = ::openat(folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
            if (file >= 0) {
                write.ThroughUnnamed(file, content);
                return;
            }
            if (!IsWithoutUnnamedFiles(errno)) {
                RaiseSystemError();
            }
        }
        write.ThroughNamed(content);
    } catch (const NotARegularFile&) {
        throw FileWriteError(std::make_error_code(std::errc::file_exists), name,
                             std::string(NotARegularFileReason));
    } catch (const std::system_error& error) {
        throw FileWriteError(error.code(), name, error.code().message());
    }
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    Replacement replacement, Temporaries temporaries) {
    const std::filesystem::path parent = path.parent_path();
    const int folder =
        ::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        const std::error_code error(errno, std::generic_category());
        throw FileWriteError(error, path, error.message());
    }
    try {
        WriteWholeFileAt(folder, path.filename().string(), BytesContent(bytes), replacement,
                         temporaries);
    } catch (const FileWriteError& error) {
        ::close(folder);
        throw FileWriteError(error.code(), path, error.reason());
    } catch (...) {
        ::close(folder);
        throw;
    }
    ::close(folder);
}

}  // namespace uflgen
