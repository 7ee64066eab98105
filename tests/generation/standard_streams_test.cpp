// The closed standard descriptors are opened on /dev/null, so that the next file opened does not
// take their numbers; run in a child process, whose descriptors the test may close.

#include <uflgen/generation/standard_streams.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace uflgen {
namespace {

bool IsDevNull(int descriptor) {
    struct stat status;
    return ::fstat(descriptor, &status) == 0 && S_ISCHR(status.st_mode) &&
           status.st_rdev == ::makedev(1, 3);
}

// The exit status of the child: 0 when each closed descriptor is /dev/null afterwards and a new
// file gets a number above the standard ones.
int CloseOpenAndCheck(const std::vector<int>& closed) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (int descriptor : closed) {
            ::close(descriptor);
        }
        if (!OpenClosedStandardStreams()) {
            ::_exit(1);
        }
        for (int descriptor : closed) {
            if (!IsDevNull(descriptor)) {
                ::_exit(2);
            }
        }
        ::_exit(::open("/dev/null", O_RDONLY) > 2 ? 0 : 3);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OpenClosedStandardStreams, OpensEachClosedOneOnDevNull) {
    const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const auto& closed : cases) {
        SCOPED_TRACE(testing::PrintToString(closed));
        EXPECT_EQ(CloseOpenAndCheck(closed), 0);
    }
}

}  // namespace
}  // namespace uflgen
