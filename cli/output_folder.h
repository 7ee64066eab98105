#pragma once

// The folder a series is written into. Each file appears whole or not at all: its bytes go to a
// temporary file in the folder, which then takes the file's name in one step, so a failure
// part-way leaves no half-written file and an existing file of that name either stays as it was
// or is replaced by the complete new one.

#include <filesystem>
#include <string>
#include <string_view>

namespace uflgen {

class OutputFolder {
public:
    // How the temporary file is made. Unnamed (O_TMPFILE) needs one directory entry per file,
    // where a named temporary needs two and a rename, which makes a series markedly slower; a
    // file system that has no unnamed files gets named ones.
    enum class Temporaries { Unnamed, Named };

    // Raises UsageError when the folder does not exist, is not a folder or cannot be written.
    explicit OutputFolder(const std::filesystem::path& folder,
                          Temporaries temporaries = Temporaries::Unnamed);
    ~OutputFolder();

    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Creates or replaces the file of that name with exactly the bytes; safe to call from several
    // threads at once. Raises std::system_error, whose message names the file and the system's
    // reason; the temporary file is gone then.
    void WriteFile(const std::string& name, std::string_view bytes) const;

private:
    void WriteThroughUnnamed(int file, const std::string& name, std::string_view bytes) const;
    void WriteThroughNamed(const std::string& name, std::string_view bytes) const;
    void Replace(const std::string& temporary, const std::string& name) const;

    std::filesystem::path path_;
    int descriptor_;
    Temporaries temporaries_;
};

}  // namespace uflgen
