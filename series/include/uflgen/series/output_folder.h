#pragma once

// The folder a series is written into, checked once and held open, each of its files written
// whole by the rules of whole_file.h.

#include <filesystem>
#include <string>
#include <string_view>

#include <uflgen/generation/file_descriptor.h>
#include <uflgen/series/whole_file.h>

namespace uflgen {

class OutputFolder {
public:
    // Raises SeriesError when the folder does not exist, is not a folder or cannot be written.
    explicit OutputFolder(const std::filesystem::path& folder,
                          Temporaries temporaries = Temporaries::Unnamed);
    ~OutputFolder();

    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Creates or replaces the file of that name with exactly the bytes; safe to call from several
    // threads at once. Raises FileWriteError naming PathOf(name); the temporary file is gone then.
    void WriteFile(const std::string& name, std::string_view bytes) const;
    // The same with the text that `write` appends, written as it comes.
    void WriteFile(const std::string& name, const TextWriter& write) const;

    // The folder as given, followed by the name: "series/331.txt".
    std::filesystem::path PathOf(const std::string& name) const { return path_ / name; }

private:
    void WriteFileOf(const std::string& name,
                     const std::function<void(const FileDescriptor&)>& content) const;

    std::filesystem::path path_;
    int descriptor_;
    Temporaries temporaries_;
};

}  // namespace uflgen
