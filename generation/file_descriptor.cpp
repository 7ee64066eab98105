/*
 * Passes bytes to the system through a raw descriptor and turns failed calls into
 * std::system_error.
 */
#include <uflgen/generation/file_descriptor.h>

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace uflgen {

namespace {

// Reads errno, so it must run before any other call can change it.
[[noreturn]] void RaiseSystemError() { throw std::system_error(errno, std::generic_category()); }

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void FileDescriptor::WriteAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t taken = ::write(descriptor_, bytes.data(), bytes.size());
        if (taken < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseSystemError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(taken));
    }
}

// The member becomes -1 before the result is checked, so after a throw the destructor skips it.
void FileDescriptor::Close() {
    // Linux releases the descriptor even when close reports EINTR, so only other errors count.
    if (::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) {
        RaiseSystemError();
    }
}

}  // namespace uflgen
