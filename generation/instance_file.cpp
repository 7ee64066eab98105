#include <uflgen/generation/instance_file.h>

#include <charconv>

#include <uflgen/generation/buffered_file.h>

namespace uflgen {

namespace {

constexpr int FacilityWidth = 5;
constexpr int ClientWidth = 5;
constexpr int CostWidth = 4;

// Room for three fields of the widest int and the line end.
class DataLine {
public:
    DataLine(int facility, int client, std::int32_t cost) {
        AppendField(facility, FacilityWidth);
        AppendField(client, ClientWidth);
        AppendField(cost, CostWidth);
        Append(LineEnd);
    }

    std::string_view text() const { return {chars_, size_}; }

private:
    // Right-aligned in the width; a wider value is written in full, never cut.
    void AppendField(int value, int width) {
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        int length = static_cast<int>(end - digits);
        for (int pad = length; pad < width; ++pad) {
            chars_[size_++] = ' ';
        }
        Append({digits, static_cast<std::size_t>(length)});
    }

    void Append(std::string_view text) {
        text.copy(chars_ + size_, text.size());
        size_ += text.size();
    }

    char chars_[64];
    std::size_t size_ = 0;
};

// Hands each piece of the file to emit in order: the header line, the data lines, the empty line.
template <typename Emit>
void EmitInstanceFile(const CostMatrix& matrix, Emit emit) {
    emit(InstanceFileHeader);
    emit(LineEnd);
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        const auto row = matrix.row(facility);
        for (int client = 1; client <= ClientCount; ++client) {
            if (IsFinite(row[client - 1])) {
                emit(DataLine(facility, client, row[client - 1]).text());
            }
        }
    }
    emit(LineEnd);
}

}  // namespace

std::string InstanceFileText(const CostMatrix& matrix) {
    std::string text;
    EmitInstanceFile(matrix, [&text](std::string_view piece) { text += piece; });
    return text;
}

void WriteInstanceFile(const std::filesystem::path& path, const CostMatrix& matrix) {
    BufferedFile file(path);
    EmitInstanceFile(matrix, [&file](std::string_view piece) { file.Write(piece); });
    file.Close();
}

}  // namespace uflgen
