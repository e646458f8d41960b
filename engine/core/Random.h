#pragma once
#include <cstdint>

namespace engine {

// The one engine generator. Seeded once per run (--seed), so a seeded headless run repeats exactly.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer range: min included, max excluded; returns min when max <= min.
    static int Range(int min, int max);
    // Float range: both bounds included.
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float value();
    static uint64_t Next();
};

}  // namespace engine
