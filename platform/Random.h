// The program's one random generator, with seams for tests to seed or script it.
#pragma once

#include <cstdint>
#include <functional>

// Re-seeds the generator from the clock.
void Randomize();
// A real number in [0, 1).
double Random();
// An integer in 0 .. n - 1; 0 when n <= 0.
int Random(int n);

// Fixes the seed; the next draws follow from it.
void RandSeed(std::uint64_t seed);

// A script of draws for tests. While one is installed every draw comes from it:
// Real() for Random(), Int(n) for Random(n), and Randomize() calls Reseed().
class TRandomScript {
public:
    virtual ~TRandomScript() = default;
    virtual double Real() = 0;
    virtual int Int(int n) = 0;
    virtual void Reseed() {}
};
// Installs a script (nullptr removes it); the caller keeps it alive meanwhile.
void SetRandomScript(TRandomScript* script);
