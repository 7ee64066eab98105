#include "output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include <uflgen/generation/file_descriptor.h>

#include "report_text.h"
#include "usage_error.h"

namespace uflgen {

namespace fs = std::filesystem;

namespace {

// "FILE/" names no entry at all, though FILE exists: what is wrong is that FILE is no folder.
bool IsAFileWithASlash(const fs::path& folder) {
    std::error_code ignored;
    return !folder.has_filename() && fs::exists(folder.parent_path(), ignored);
}

int OpenFolder(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found && !IsAFileWithASlash(folder)) {
        throw UsageError("output folder " + QuotedPath(folder) + " does not exist");
    }
    if (error && status.type() != fs::file_type::not_found) {
        throw UsageError("output folder " + QuotedPath(folder) +
                         " cannot be reached: " + error.message());
    }
    if (!fs::is_directory(status)) {
        throw UsageError("output folder " + QuotedPath(folder) + " is not a folder");
    }
    const int descriptor = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::faccessat(descriptor, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        const int reason = errno;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        throw UsageError("output folder " + QuotedPath(folder) +
                         " cannot be written: " + std::strerror(reason));
    }
    return descriptor;
}

// The permission bits that the new file takes over from the regular file it replaces; none when
// there is no such file. A file that the user may not write is not replaced: that raises EACCES.
std::optional<mode_t> ReplacedMode(int folder, const std::string& name) {
    struct stat status;
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw std::system_error(errno, std::generic_category());
    }
    if (!S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    return status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
}

void TakeOverMode(const FileDescriptor& file, std::optional<mode_t> mode) {
    if (mode && ::fchmod(file.get(), *mode) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
}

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
            throw std::system_error(errno, std::generic_category());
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

}  // namespace

OutputFolder::OutputFolder(const fs::path& folder, Temporaries temporaries)
    : path_(folder), descriptor_(OpenFolder(folder)), temporaries_(temporaries) {}

OutputFolder::~OutputFolder() { ::close(descriptor_); }

void OutputFolder::WriteFile(const std::string& name, std::string_view bytes) const {
    try {
        if (temporaries_ == Temporaries::Unnamed) {
            const int file = ::openat(descriptor_, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
            if (file >= 0) {
                WriteThroughUnnamed(file, name, bytes);
                return;
            }
            if (!IsWithoutUnnamedFiles(errno)) {
                throw std::system_error(errno, std::generic_category());
            }
        }
        WriteThroughNamed(name, bytes);
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(), "cannot write " + QuotedPath(path_ / name));
    }
}

// The unnamed file gets its name by a link, which refuses to replace a file; a file that exists
// already is replaced through a named link to the same data and a rename. Only then is the old
// file looked at, so that a new file costs no more calls than it needs.
void OutputFolder::WriteThroughUnnamed(int descriptor, const std::string& name,
                                       std::string_view bytes) const {
    FileDescriptor file(descriptor);
    file.WriteAll(bytes);
    const auto linkTo = [&](const std::string& target) {
        return LinkUnnamed(file.get(), descriptor_, target);
    };
    if (linkTo(name)) {
        try {
            file.Close();
        } catch (...) {
            ::unlinkat(descriptor_, name.c_str(), 0);
            throw;
        }
        return;
    }
    if (errno != EEXIST) {
        throw std::system_error(errno, std::generic_category());
    }
    TakeOverMode(file, ReplacedMode(descriptor_, name));
    const std::string temporary = CreateTemporary(name, linkTo);
    try {
        file.Close();
    } catch (...) {
        ::unlinkat(descriptor_, temporary.c_str(), 0);
        throw;
    }
    Replace(temporary, name);
}

void OutputFolder::WriteThroughNamed(const std::string& name, std::string_view bytes) const {
    const std::optional<mode_t> mode = ReplacedMode(descriptor_, name);
    int descriptor = -1;
    const std::string temporary = CreateTemporary(name, [&](const std::string& candidate) {
        descriptor =
            ::openat(descriptor_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return descriptor >= 0;
    });
    try {
        FileDescriptor file(descriptor);
        TakeOverMode(file, mode);
        file.WriteAll(bytes);
        file.Close();
    } catch (...) {
        ::unlinkat(descriptor_, temporary.c_str(), 0);
        throw;
    }
    Replace(temporary, name);
}

void OutputFolder::Replace(const std::string& temporary, const std::string& name) const {
    if (::renameat(descriptor_, temporary.c_str(), descriptor_, name.c_str()) != 0) {
        const int reason = errno;
        ::unlinkat(descriptor_, temporary.c_str(), 0);
        throw std::system_error(reason, std::generic_category());
    }
}

}  // namespace uflgen
