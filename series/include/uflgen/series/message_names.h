#pragma once

// How the messages of a series name what they are about: a path and an instance code.

#include <filesystem>
#include <string>

#include <uflgen/generation/instance_code.h>

namespace uflgen {

// "'series/331.txt'": how every message names a path.
inline std::string QuotedPath(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// "code 331": how every line about an instance names it.
inline std::string CodeName(InstanceCode code) { return "code " + std::to_string(code); }

}  // namespace uflgen
