#include <uflgen/generation/instance_file.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include <uflgen/generation/buffered_file.h>

#include "finite_entries.h"

namespace uflgen {

namespace {

constexpr int FacilityWidth = 5;
constexpr int ClientWidth = 5;
constexpr int CostWidth = 4;
// A data line whose fields fit their widths, as every generated one does.
constexpr std::size_t DataLineLength = FacilityWidth + ClientWidth + CostWidth + LineEnd.size();
// The characters of the widest int: ten digits and a sign.
constexpr int WidestInt = std::numeric_limits<std::int32_t>::digits10 + 2;
// The longest data line, whose cost is the lowest int.
constexpr std::size_t LongestDataLine = FacilityWidth + ClientWidth + WidestInt + LineEnd.size();

char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Right-aligned in the width; a wider value is written in full, never cut.
constexpr char* PutField(char* out, std::int32_t value, int width) {
    char digits[WidestInt];
    int length = 0;
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : value;
    do {
        digits[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        digits[length++] = '-';
    }
    for (int pad = length; pad < width; ++pad) {
        *out++ = ' ';
    }
    while (length > 0) {
        *out++ = digits[--length];
    }
    return out;
}

// The line after the facility's field.
constexpr char* PutEntryTail(char* out, int client, std::int32_t cost) {
    out = PutField(out, client, ClientWidth);
    out = PutField(out, cost, CostWidth);
    for (char end : LineEnd) {
        *out++ = end;
    }
    return out;
}

// Only for costs outside the generated range; kept out of line, the stamping loop keeps its
// values in registers (4.1 against 3.9 microseconds a text).
[[gnu::cold, gnu::noinline]] char* PutFormattedLine(char* out, int facility, int client,
                                                    std::int32_t cost) {
    return PutEntryTail(PutField(out, facility, FacilityWidth), client, cost);
}

// The line of a generated entry is one of few: facility and client fields and a cost from
// LowestCost to HighestCost. Each client's line for each cost is made once, with the facility's
// field left as zero bytes, and each facility's field once, with zero bytes after it; a line is
// then the two laid over each other, two bitwise ors of eight bytes instead of formatting.
class LineStamps {
public:
    constexpr LineStamps() {
        for (int client = 1; client <= ClientCount; ++client) {
            for (std::int32_t cost = LowestCost; cost <= HighestCost; ++cost) {
                Bytes line{};
                PutEntryTail(line.data() + FacilityWidth, client, cost);
                lines_[client][cost - LowestCost] = std::bit_cast<Halves>(line);
            }
        }
        for (int facility = 1; facility <= FacilityCount; ++facility) {
            Bytes field{};
            PutField(field.data(), facility, FacilityWidth);
            facilityFields_[facility] = std::bit_cast<Halves>(field)[0];
        }
    }

    static constexpr bool Covers(std::int32_t cost) {
        return cost >= LowestCost && cost <= HighestCost;
    }

    std::uint64_t facilityField(int facility) const { return facilityFields_[facility]; }

    char* Put(char* out, std::uint64_t facilityField, int client, std::int32_t cost) const {
        const Halves& line = lines_[client][cost - LowestCost];
        const Halves stamped = {line[0] | facilityField, line[1]};
        std::memcpy(out, stamped.data(), DataLineLength);
        return out + DataLineLength;
    }

private:
    using Bytes = std::array<char, DataLineLength>;
    using Halves = std::array<std::uint64_t, 2>;
    static_assert(FacilityWidth <= sizeof(std::uint64_t));

    std::array<std::array<Halves, HighestCost - LowestCost + 1>, ClientCount + 1> lines_{};
    std::array<std::uint64_t, FacilityCount + 1> facilityFields_{};
};

constexpr LineStamps Stamps;

}  // namespace

std::string InstanceFileText(const CostMatrix& matrix) {
    const FiniteEntries entries(matrix);
    std::string text(InstanceFileHeader.size() + 2 * LineEnd.size() +
                         static_cast<std::size_t>(entries.count()) * LongestDataLine,
                     '\0');
    char* out = Put(Put(text.data(), InstanceFileHeader), LineEnd);
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        const std::uint64_t facilityField = Stamps.facilityField(facility);
        entries.ForEachInRow(facility, [&](int client) {
            const std::int32_t cost = matrix.cost(facility, client);
            out = LineStamps::Covers(cost) ? Stamps.Put(out, facilityField, client, cost)
                                           : PutFormattedLine(out, facility, client, cost);
        });
    }
    out = Put(out, LineEnd);
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

// The whole text is made first and then handed over; the file sees the same bytes in the same
// 128-byte pieces as when each line was handed over by itself.
void WriteInstanceFile(const std::filesystem::path& path, const CostMatrix& matrix) {
    BufferedFile file(path);
    file.Write(InstanceFileText(matrix));
    file.Close();
}

}  // namespace uflgen
