#pragma once

// The pseudo-random stream every instance is drawn from: a 32-bit linear congruential generator,
// state <- state * 134775813 + 1 (mod 2^32). Every draw advances the state first and then reads
// the new state, so the stream after seeding with code c never contains c itself.
//
// The program has one process-wide source (SeedRandom, NextUniform, NextIndex work on it).
// RandomSource is also a plain value, so a caller that generates on several threads can give
// each its own source and get the very same streams.

#include <cstdint>

#include <uflgen/generation/instance_code.h>

namespace uflgen {

class RandomSource {
public:
    static constexpr std::uint32_t Multiplier = 134775813;  // 0x08088405

    constexpr RandomSource() = default;

    // The state becomes the code's bit pattern unchanged: code -1 gives 0xFFFFFFFF.
    constexpr void Seed(InstanceCode code) { state_ = static_cast<std::uint32_t>(code); }

    // A real number in [0, 1): the stepped state divided by 2^32.
    double NextUniform() { return Step() / 4294967296.0; }

    // An integer in 0 .. n-1 for a positive n: the stepped state times n, divided by 2^32 and
    // truncated, computed exactly in 64 bits.
    int NextIndex(int n) {
        return static_cast<int>((std::uint64_t{Step()} * static_cast<std::uint32_t>(n)) >> 32);
    }

    constexpr std::uint32_t state() const { return state_; }

private:
    constexpr std::uint32_t Step() {
        state_ = state_ * Multiplier + 1;
        return state_;
    }

    std::uint32_t state_ = 0;
};

// The process-wide source; it starts at state 0 and lives for the whole run.
extern RandomSource GlobalRandomSource;

void SeedRandom(InstanceCode code);
double NextUniform();
int NextIndex(int n);

}  // namespace uflgen
