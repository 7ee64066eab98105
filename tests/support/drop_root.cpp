/*
 * Moves a root process, or a path's ownership, to user and group 65534; without root both
 * functions change nothing.
 */
#include "support/drop_root.h"

#include <grp.h>
#include <unistd.h>

#include <stdexcept>

namespace uflgen {

namespace {

constexpr uid_t Nobody = 65534;

}  // namespace

bool DropRoot() {
    // The groups go first, since after setuid the process may no longer change them.
    return ::geteuid() != 0 ||
           (::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0);
}

void GiveToNobody(const std::filesystem::path& path) {
    if (::geteuid() == 0 && ::chown(path.c_str(), Nobody, Nobody) != 0) {
        throw std::runtime_error("chown " + path.string() + " failed");
    }
}

}  // namespace uflgen
