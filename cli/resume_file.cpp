#include "resume_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// Records list the open facilities and the unserved clients of an instance, and no more: a
// line longer than this is no record, and reading on would only fill memory.
constexpr std::size_t MostRecordBytes = 16 << 20;

// What one read call gives, 0 at the end of the file.
std::size_t ReadSome(int descriptor, char* into, std::size_t most) {
    for (;;) {
        const ssize_t taken = ::read(descriptor, into, most);
        if (taken >= 0) {
            return static_cast<std::size_t>(taken);
        }
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category());
        }
    }
}

// Whether the record holds what its status needs, as solve --json writes it: a record taken as
// done must be one that stands for a result. A solve stopped by a signal is never recorded.
bool HoldsWhatItsStatusNeeds(const nlohmann::json& record) {
    const auto field = [&record](const char* name) {
        return record.contains(name) ? record[name] : nlohmann::json();
    };
    const nlohmann::json status = field("status");
    if (status == "infeasible") {
        return field("value").is_null();
    }
    const bool boundAndSet =
        field("lower_bound").is_number() && field("open_facilities").is_array();
    if (status == "optimal") {
        return boundAndSet && field("value").is_number();
    }
    // A proof stopped at its time limit may have found no open set yet.
    return status == "time_limit" && boundAndSet &&
           (field("value").is_number() || field("value").is_null());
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
    if (!record.is_object() || !HoldsWhatItsStatusNeeds(record)) {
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
      // Without waiting: a named pipe is refused below, not read for ever.
      descriptor_(
          ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666)) {
    struct stat facts {};
    if (descriptor_.get() < 0 || ::fstat(descriptor_.get(), &facts) != 0) {
        throw UsageError("cannot open the records file " + QuotedPath(path_) + ": " +
                         std::strerror(errno));
    }
    if (!S_ISREG(facts.st_mode)) {
        throw UsageError("the records file " + QuotedPath(path_) + " is not a regular file");
    }
    ReadRecords();
}

void ResumeFile::ReadRecords() {
    std::string line;          // the line being read
    std::size_t complete = 0;  // the bytes of the lines read to their line end
    std::size_t number = 0;
    char chunk[1 << 16];
    for (;;) {
        std::size_t taken = 0;
        try {
            taken = ReadSome(descriptor_.get(), chunk, sizeof chunk);
        } catch (const std::system_error& error) {
            throw UsageError("cannot read the records file " + QuotedPath(path_) + ": " +
                             error.code().message());
        }
        if (taken == 0) {
            break;
        }
        for (std::string_view rest(chunk, taken); !rest.empty();) {
            const std::size_t end = rest.find('\n');
            line.append(rest.substr(0, end));
            if (line.size() > MostRecordBytes) {
                throw UsageError("line " + std::to_string(number + 1) + " of the records file " +
                                 QuotedPath(path_) + " is longer than " +
                                 std::to_string(MostRecordBytes) +
                                 " bytes, which no record of solve --json is");
            }
            if (end == std::string_view::npos) {
                break;
            }
            ReadRecord(line, ++number);
            complete += line.size() + 1;
            line.clear();
            rest.remove_prefix(end + 1);
        }
    }
    // The complete lines are checked before anything is cut, so that a file refused stays as it
    // was.
    if (!line.empty()) {
        if (::ftruncate(descriptor_.get(), static_cast<off_t>(complete)) != 0) {
            throw UsageError("cannot cut the incomplete last line of the records file " +
                             QuotedPath(path_) + ": " + std::strerror(errno));
        }
        PutError(std::string(ProgramName) + ": warning: " + QuotedPath(path_) +
                 ": cut off an incomplete last line, the record a killed run was writing\n");
    }
}

void ResumeFile::ReadRecord(std::string_view line, std::size_t number) {
    const auto name = RecordedName(line);
    if (!name) {
        throw UsageError("line " + std::to_string(number) + " of the records file " +
                         QuotedPath(path_) + " is not a record of solve --json");
    }
    names_.insert(*name);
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
