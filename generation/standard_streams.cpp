#include <uflgen/generation/standard_streams.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace uflgen {

bool OpenClosedStandardStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        // The lower descriptors are open by now, so the lowest free one is this one.
        if (::open("/dev/null", O_RDWR) != descriptor) {
            return false;
        }
    }
    return true;
}

}  // namespace uflgen
