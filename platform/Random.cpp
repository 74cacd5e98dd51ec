// The program's one random generator: a 64-bit xorshift* seeded from the clock.
#include "platform/Random.h"

#include <chrono>

namespace {

std::uint64_t gState = 0x9E3779B97F4A7C15ull;
TRandomScript* gScript = nullptr;

std::uint64_t Next() {
    gState ^= gState >> 12;
    gState ^= gState << 25;
    gState ^= gState >> 27;
    return gState * 0x2545F4914F6CDD1Dull;
}

}  // namespace

void RandSeed(std::uint64_t seed) {
    // xorshift must never hold 0
    gState = seed ^ 0x9E3779B97F4A7C15ull;
    if (gState == 0) gState = 1;
}

void Randomize() {
    if (gScript) {
        gScript->Reseed();
        return;
    }
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    RandSeed(static_cast<std::uint64_t>(now) * 6364136223846793005ull ^ static_cast<std::uint64_t>(wall));
}

double Random() {
    if (gScript) return gScript->Real();
    // 53 random bits give every double of [0, 1) on a grid of 2^-53
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Random(int n) {
    if (gScript) return gScript->Int(n);
    if (n <= 0) return 0;
    return static_cast<int>(Random() * n);
}

void SetRandomScript(TRandomScript* script) { gScript = script; }
