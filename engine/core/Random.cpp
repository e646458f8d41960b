/*
 * Draws integers and floats from one function-local generator, so the sequence depends on the seed
 * and on how many draws came before.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(12345);
    return gen;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }

uint64_t Random::Next() { return Gen()(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits so that even the full int range cannot overflow. Range(-2, 3) gives span
    // 5, remainders 0 to 4 and results -2 to 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive so both ends can occur.
    uint64_t v = Next() % ((1u << 24) + 1);
    return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
