#include "resume_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include <uflgen/generation/family_name.h>

#include "program_name.h"
#include "report_text.h"
#include "standard_error.h"
#include "usage_error.h"

namespace uflgen {

namespace {

std::string ReadAll(int descriptor) {
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t taken = ::read(descriptor, chunk, sizeof chunk);
        if (taken == 0) {
            return text;
        }
        if (taken < 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category());
        }
        text.append(chunk, taken < 0 ? 0 : static_cast<std::size_t>(taken));
    }
}

// The family's instance of a record's name, or nothing for a name that is none.
std::optional<InstanceName> RecordedFamilyInstance(const nlohmann::json& name) {
    if (!name.is_string()) {
        return std::nullopt;
    }
    try {
        const FamilyCode instance = ParseInstanceName(name.get<std::string>());
        return NameOfInstance(instance.family, instance.code);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The instance of a line of solve --json, or nothing for any other line.
std::optional<InstanceName> RecordedName(std::string_view line) {
    const auto record = nlohmann::json::parse(line, nullptr, false);
    if (!record.is_object()) {
        return std::nullopt;
    }
    if (record.contains("file") && record["file"].is_string()) {
        return InstanceName(record["file"].get<std::string>());
    }
    if (record.contains("name")) {
        return RecordedFamilyInstance(record["name"]);
    }
    if (!record.contains("code") || !record["code"].is_number_integer()) {
        return std::nullopt;
    }
    const std::int64_t code = record["code"];
    using Limits = std::numeric_limits<InstanceCode>;
    if (code < Limits::min() || code > Limits::max()) {
        return std::nullopt;
    }
    return InstanceName(static_cast<InstanceCode>(code));
}

}  // namespace

ResumeFile::ResumeFile(const std::filesystem::path& path)
    : path_(path),
      descriptor_(::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666)) {
    if (descriptor_.get() < 0) {
        throw UsageError("cannot open the records file " + QuotedPath(path_) + ": " +
                         std::strerror(errno));
    }
    ReadRecords();
}

void ResumeFile::ReadRecords() {
    std::string text;
    try {
        text = ReadAll(descriptor_.get());
    } catch (const std::system_error& error) {
        throw UsageError("cannot read the records file " + QuotedPath(path_) + ": " +
                         error.code().message());
    }
    const std::size_t complete = text.rfind('\n') + 1;  // 0 when there is no line end at all
    std::size_t number = 0;
    for (std::size_t start = 0; start < complete;) {
        const std::size_t end = text.find('\n', start);
        ++number;
        const auto name = RecordedName(std::string_view(text).substr(start, end - start));
        if (!name) {
            throw UsageError("line " + std::to_string(number) + " of the records file " +
                             QuotedPath(path_) + " is not a record of solve --json");
        }
        names_.insert(*name);
        start = end + 1;
    }
    // The complete lines are checked before anything is cut, so that a file refused stays as it
    // was.
    if (complete < text.size()) {
        if (::ftruncate(descriptor_.get(), static_cast<off_t>(complete)) != 0) {
            throw UsageError("cannot cut the incomplete last line of the records file " +
                             QuotedPath(path_) + ": " + std::strerror(errno));
        }
        PutError(std::string(ProgramName) + ": warning: " + QuotedPath(path_) +
                 ": cut off an incomplete last line, the record a killed run was writing\n");
    }
}

void ResumeFile::Append(const InstanceName& name, const std::string& record) {
    // O_APPEND puts the whole line at the end in one step; a shorter write is only finished off.
    try {
        descriptor_.WriteAll(record + "\n");
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(),
                                "cannot append to the records file " + QuotedPath(path_));
    }
    names_.insert(name);
}

}  // namespace uflgen
