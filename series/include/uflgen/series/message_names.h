#pragma once

// How the messages of a series name what they are about: a path, an instance code, an instance,
// a count of things.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include <uflgen/generation/family_name.h>
#include <uflgen/generation/instance.h>
#include <uflgen/generation/instance_code.h>

namespace uflgen {

// "'series/331.txt'": how every message names a path.
inline std::string QuotedPath(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// "code 331": how every line about an instance of a bare code names it.
inline std::string CodeName(InstanceCode code) { return "code " + std::to_string(code); }

// "code 331", the file's path as given ("cap71.txt"), or a family's instance by its canonical
// name ("uniform,n=50:1"): how every line about an instance names it.
inline std::string NameText(const InstanceName& name) {
    if (const auto* code = std::get_if<InstanceCode>(&name)) {
        return CodeName(*code);
    }
    if (const auto* instance = std::get_if<FamilyCode>(&name)) {
        return CanonicalName(instance->family, instance->code);
    }
    return std::get<std::string>(name);
}

// "1 node", "2 nodes": a count and its noun, in the singular for one.
inline std::string CountText(std::uint64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace uflgen
