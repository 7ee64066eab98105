/*
 * Sorts errno values into the file layer's own few codes and gives the text for each code, while
 * the exception keeps the original errno beside the code.
 */
#include <uflgen/generation/in_out_error.h>

#include <cerrno>

namespace uflgen {

namespace {

constexpr int InvalidFilename = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int FileAccessDenied = 5;

}  // namespace

EInOutError::EInOutError(int errorCode, const std::string& message, int systemError)
    : std::runtime_error(message), errorCode_(errorCode), systemError_(systemError) {}

EInOutError EInOutError::FromSystemError(int systemError) {
    int kind;
    // Several errno values share one kind: EMFILE, 24 on Linux, gives code 4 with systemError 24.
    switch (systemError) {
        case ENOENT:
        case ENOTDIR:
            kind = InvalidFilename;
            break;
        case EACCES:
        case EPERM:
            kind = FileAccessDenied;
            break;
        case EMFILE:
        case ENFILE:
            kind = TooManyOpenFiles;
            break;
        // The text is built here because InOutErrorMessage would take the errno for a file layer
        // code: 100 would read "Read beyond end of file".
        default:
            return EInOutError(systemError, "I/O error " + std::to_string(systemError),
                               systemError);
    }
    return EInOutError(kind, InOutErrorMessage(kind), systemError);
}

// A code without its own text, such as 105, falls through to "I/O error 105".
std::string InOutErrorMessage(int errorCode) {
    switch (errorCode) {
        case 2:
            return "File not found";
        case InvalidFilename:
            return "Invalid filename";
        case TooManyOpenFiles:
            return "Too many open files";
        case FileAccessDenied:
            return "File access denied";
        case 100:
            return "Read beyond end of file";
        case 101:
            return "Disk full";
        case 106:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(errorCode);
    }
}

}  // namespace uflgen
