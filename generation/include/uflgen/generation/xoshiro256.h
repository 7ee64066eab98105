#pragma once

// The random source of the uniform and euclidean families: xoshiro256** 1.0 (Blackman and
// Vigna), 256 bits of state with a period of 2^256 - 1, seeded through SplitMix64 (Steele, Lea
// and Flood) from a 64-bit seed. Both are written here from their published definitions, and
// docs/families.md spells them out, so that the streams never depend on a library's version.
//
// Whole numbers in a range are drawn without bias by Lemire's multiply-and-reject rule, so that
// every value of the range is equally likely and the count of draws is fixed by the stream.

#include <array>
#include <bit>
#include <cstdint>

namespace uflgen {

// SplitMix64: a 64-bit counter stepped by the golden-ratio increment, each step mixed into an
// output. Serves here only to spread a seed over the 256 bits of xoshiro's state.
class SplitMix64 {
public:
    static constexpr std::uint64_t Increment = 0x9E3779B97F4A7C15;

    constexpr explicit SplitMix64(std::uint64_t state) : state_(state) {}

    constexpr std::uint64_t Next() {
        state_ += Increment;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

class Xoshiro256StarStar {
public:
    // The state is the first four outputs of SplitMix64 started at the seed. Four successive
    // outputs of SplitMix64 are never all zero, the one state xoshiro must not have.
    constexpr explicit Xoshiro256StarStar(std::uint64_t seed) {
        SplitMix64 seeder(seed);
        for (std::uint64_t& word : state_) {
            word = seeder.Next();
        }
    }

    constexpr std::uint64_t Next() {
        const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = std::rotl(state_[3], 45);
        return result;
    }

    // A whole number in 0 .. bound - 1 for a bound of at least 1, every one equally likely:
    // x = Next(), accepted when the low 64 bits of x * bound are at least 2^64 mod bound (else
    // x is dropped and the next one tried), the value being the high 64 bits of x * bound.
    // For the bounds of the families a draw is dropped less than once in a billion.
    constexpr std::uint64_t Below(std::uint64_t bound) {
        unsigned __int128 product = static_cast<unsigned __int128>(Next()) * bound;
        // Only a low part below bound can fall under 2^64 mod bound, so the division is made
        // only then.
        if (static_cast<std::uint64_t>(product) < bound) {
            const std::uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
            while (static_cast<std::uint64_t>(product) < rejected) {
                product = static_cast<unsigned __int128>(Next()) * bound;
            }
        }
        return static_cast<std::uint64_t>(product >> 64);
    }

    // A whole number in lowest .. highest (lowest <= highest): lowest + Below(highest - lowest +
    // 1).
    constexpr std::int64_t Between(std::int64_t lowest, std::int64_t highest) {
        return lowest +
               static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(highest - lowest) + 1));
    }

    constexpr const std::array<std::uint64_t, 4>& state() const { return state_; }

private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace uflgen
