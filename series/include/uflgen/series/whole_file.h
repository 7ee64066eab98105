#pragma once

// Files that appear whole or not at all, as a series writes them. The bytes go to a temporary
// file in the target's folder, which then takes the target's name in one step, so a failure
// part-way leaves no half-written file, and an existing file of that name either stays as it was
// or is replaced by the complete new one.
//
// Only a regular file that the user may write is replaced, judged on what a link points to: the
// new file keeps that file's permission bits and takes the place of the name, so that a link is
// replaced itself and its target stays as it was; a link that points nowhere is replaced too.
// Anything else of the name (a folder, a pipe, a device, or a link to one of them) stays, and the
// write fails: a series names it as a failed file.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include <uflgen/formats/text_sink.h>

namespace uflgen {

// How the temporary file is made. Unnamed (O_TMPFILE) needs one directory entry per file, where a
// named temporary needs two and a rename, which makes a series markedly slower; and not even a
// process killed part-way leaves an unnamed one behind. A file system that has no unnamed files
// (NFS, for one) gets named ones, hidden beside the target: ".NAME.part-PID-N".
enum class Temporaries { Unnamed, Named };

// What the new file does to a file of the name that exists already.
enum class Replacement {
    // Replaces it by the rules above.
    Keeping,
    // Puts a new file, with the permission bits of one, in the place of anything but a folder: for
    // a file that only the program itself is meant to change, such as the copy of an instance that
    // uflgen-benchmark gives its solvers, which a solver may have locked, linked or made a pipe.
    Fresh,
};

// Why a name that is no regular file is not replaced; its error is EEXIST.
inline constexpr std::string_view NotARegularFileReason = "File exists and is no regular file";

// A file that could not be written whole: what() is "cannot write 'PATH': REASON", where the
// reason is the system's message for code(), or NotARegularFileReason.
class FileWriteError : public std::system_error {
public:
    FileWriteError(std::error_code code, std::filesystem::path path, std::string reason);

    const std::filesystem::path& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::filesystem::path path_;
    std::string reason_;
    std::string message_;
};

// Appends the text of a file to the sink it is given, which is written to the file each time it
// fills: a file of any size takes no more memory than the sink's buffer.
using TextWriter = std::function<void(TextSink& out)>;

// Creates or replaces the file `path` with exactly the bytes; safe to call from several threads
// at once. Raises FileWriteError naming `path`; the temporary file is gone then.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    Replacement replacement = Replacement::Keeping,
                    Temporaries temporaries = Temporaries::Unnamed);

}  // namespace uflgen
