#pragma once

// The error of the file layer, with its numeric code and message.

#include <stdexcept>
#include <string>

namespace uflgen {

// Raised when a file cannot be created, written or closed. The failures the file layer names
// get their own code and message: 3 "Invalid filename" (no such file or folder on the way),
// 4 "Too many open files", 5 "File access denied" (no permission), 105 "I/O error 105" (a target
// that is neither a regular file, a character device nor a FIFO). Any other failure keeps the
// system's error number N with the message "I/O error N". The message goes by the kind of
// failure, not the number: EIO, whose number is 5, reads "I/O error 5", not "File access denied".
class EInOutError : public std::runtime_error {
public:
    EInOutError(int errorCode, const std::string& message, int systemError = 0);

    // The error for a failed system call that set errno to systemError.
    static EInOutError FromSystemError(int systemError);

    int errorCode() const { return errorCode_; }
    // The errno of the failed system call, or 0 for a failure of the file layer's own (105).
    int systemError() const { return systemError_; }

private:
    int errorCode_;
    int systemError_;
};

// The message the file layer gives for one of its error codes.
std::string InOutErrorMessage(int errorCode);

}  // namespace uflgen
