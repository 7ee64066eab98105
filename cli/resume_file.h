#pragma once

// The records file of solve --json --resume FILE: the JSON lines of the instances solved so far,
// each named by its code, by its family's canonical name or by its file as the command line gave
// it. Each new record is appended
// as soon as its instance is solved, so that a job killed part-way can be run again with the
// same command and solves only what it had not finished.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

#include <uflgen/generation/file_descriptor.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

class ResumeFile {
public:
    // Opens the file, creating it if need be, and reads the instances recorded there. A last
    // line without its line end is the record a killed run was writing: it is cut off, named in
    // a warning on standard error, and its instance is solved again. Raises UsageError when the
    // file cannot be opened for reading and appending or is not a regular file (a named pipe
    // would keep the run waiting), or when a line is not a record of solve --json, a line far
    // longer than any record among them.
    explicit ResumeFile(const std::filesystem::path& path);

    bool Holds(const InstanceName& name) const { return names_.contains(name); }

    // Appends the record and its line end in one write, unbuffered, and counts its instance as
    // recorded. Raises std::system_error naming the file.
    void Append(const InstanceName& name, const std::string& record);

private:
    void ReadRecords();
    void ReadRecord(std::string_view line, std::size_t number);

    std::filesystem::path path_;
    FileDescriptor descriptor_;
    std::unordered_set<InstanceName> names_;
};

}  // namespace uflgen
