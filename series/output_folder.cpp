/*
 * Checks the output folder once, on construction, and keeps a descriptor of it that every later
 * write is relative to. Both WriteFile overloads wrap their input as content and pass it to
 * WriteFileOf, which leaves the writing to WriteWholeFileAt and puts the full path into its
 * errors.
 */
#include <uflgen/series/output_folder.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <uflgen/series/message_names.h>
#include <uflgen/series/series_error.h>

#include "whole_file_at.h"

namespace uflgen {

namespace fs = std::filesystem;

namespace {

// "FILE/" names no entry at all, though FILE exists: what is wrong is that FILE is no folder.
bool IsAFileWithASlash(const fs::path& folder) {
    std::error_code ignored;
    // For "a.txt/" the filename is empty and the parent path is "a.txt", which is then looked up
    // without the slash.
    return !folder.has_filename() && fs::exists(folder.parent_path(), ignored);
}

int OpenFolder(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found && !IsAFileWithASlash(folder)) {
        throw SeriesError("output folder " + QuotedPath(folder) + " does not exist");
    }
    // A not_found status that gets this far is a file with a slash after it, left for the next
    // check to name.
    if (error && status.type() != fs::file_type::not_found) {
        throw SeriesError("output folder " + QuotedPath(folder) +
                          " cannot be reached: " + error.message());
    }
    if (!fs::is_directory(status)) {
        throw SeriesError("output folder " + QuotedPath(folder) + " is not a folder");
    }
    // O_PATH asks for no read permission on the folder. The access check goes through the
    // descriptor, so it judges the very folder that was opened; creating entries takes both write
    // and search permission.
    const int descriptor = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::faccessat(descriptor, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        // Kept before close, which may change errno.
        const int reason = errno;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        throw SeriesError("output folder " + QuotedPath(folder) +
                          " cannot be written: " + std::strerror(reason));
    }
    return descriptor;
}

}  // namespace

OutputFolder::OutputFolder(const fs::path& folder, Temporaries temporaries)
    : path_(folder), descriptor_(OpenFolder(folder)), temporaries_(temporaries) {}

OutputFolder::~OutputFolder() { ::close(descriptor_); }

void OutputFolder::WriteFile(const std::string& name, std::string_view bytes) const {
    WriteFileOf(name, BytesContent(bytes));
}

void OutputFolder::WriteFile(const std::string& name, const TextWriter& write) const {
    // The content refers to `write` without copying it, which holds because it is used up before
    // this call returns.
    WriteFileOf(name, SinkContent(write));
}

void OutputFolder::WriteFileOf(const std::string& name, const FileContent& content) const {
    try {
        WriteWholeFileAt(descriptor_, name, content, Replacement::Keeping, temporaries_);
    } catch (const FileWriteError& error) {
        throw FileWriteError(error.code(), PathOf(name), error.reason());
    }
}

}  // namespace uflgen
