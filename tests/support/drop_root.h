#pragma once

// Permission checks do not apply to root, so a test that must meet them runs its subject in a
// child process as the user nobody, on files handed over to nobody.

#include <filesystem>

namespace uflgen {

// In a child process, before exec: becomes nobody when running as root; false on failure. Only
// async-signal-safe calls.
bool DropRoot();

// The user that DropRoot becomes owns the path, so that its mode alone decides what the child
// may do there.
void GiveToNobody(const std::filesystem::path& path);

}  // namespace uflgen
