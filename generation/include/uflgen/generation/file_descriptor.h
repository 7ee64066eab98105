#pragma once

// The write core of every file the programs write: a descriptor open for writing that hands over
// all of the bytes and is closed once, with each step's result checked.

#include <string_view>

namespace uflgen {

class FileDescriptor {
public:
    // Takes over an open descriptor.
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    // Closes the descriptor without reporting anything, when Close was not reached.
    ~FileDescriptor();

    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return descriptor_; }

    // Writes all of the bytes: a short write is not a failure, the rest is handed over until all
    // is taken or a call fails. Raises std::system_error with the system's error.
    void WriteAll(std::string_view bytes) const;
    // A failed close can mean that written data was lost, so it raises std::system_error too.
    void Close();

private:
    int descriptor_;
};

}  // namespace uflgen
