#include "finite_entries.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace uflgen {

FiniteEntries::FiniteEntries(const CostMatrix& matrix) {
#if defined(__SSE2__)
    // Signed comparisons of four cells at a time, packed into bytes of 255 (finite) or 0, sixteen
    // cells or the last four of a row to a block, each block giving its bits by one mask. The
    // sum of the bytes counts the entries without a population count, which is a library call
    // on plain x86-64.
    const __m128i infinite = _mm_set1_epi32(InfiniteCost);
    const __m128i none = _mm_setzero_si128();
    __m128i byteSums = none;
#endif
    for (int facility = 1; facility <= FacilityCount; ++facility) {
        const std::int32_t* cells = matrix.row(facility).data();
        Row& row = rows_[facility - 1];
        int column = 0;
#if defined(__SSE2__)
        const auto finite = [&](int first) {
            const auto* four = reinterpret_cast<const __m128i*>(cells + first);
            return _mm_cmplt_epi32(_mm_loadu_si128(four), infinite);
        };
        // A block of 16 or 4 never straddles two words, since both divide the word size.
        const auto addBlock = [&](__m128i bytes, int width) {
            byteSums = _mm_add_epi64(byteSums, _mm_sad_epu8(bytes, none));
            const auto mask = static_cast<std::uint64_t>(_mm_movemask_epi8(bytes));
            row[column / WordBits] |= mask << (column % WordBits);
            column += width;
        };
        while (column + 16 <= ClientCount) {
            const __m128i low = _mm_packs_epi32(finite(column), finite(column + 4));
            const __m128i high = _mm_packs_epi32(finite(column + 8), finite(column + 12));
            addBlock(_mm_packs_epi16(low, high), 16);
        }
        while (column + 4 <= ClientCount) {
            addBlock(_mm_packs_epi16(_mm_packs_epi32(finite(column), none), none), 4);
        }
#endif
        for (; column < ClientCount; ++column) {
            const bool finite = IsFinite(cells[column]);
            row[column / WordBits] |= std::uint64_t{finite} << (column % WordBits);
            count_ += finite;
        }
    }
#if defined(__SSE2__)
    alignas(16) std::uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), byteSums);
    count_ += static_cast<int>((halves[0] + halves[1]) / 255);
#endif
}

}  // namespace uflgen
