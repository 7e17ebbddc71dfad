#pragma once

#include <cstdint>
#include <memory>

// Mersenne Twister with 351 state words, the parameter set that game files call
// "Mersenne Twister (MT11213A)". Reproducible from a 32-bit seed, so that the dice
// of a recorded game can be drawn again.
class TRandomMersenne
{
public:
    static constexpr int N = 351;
    static constexpr int M = 175;

    explicit TRandomMersenne(uint32_t seed = 0) { Seed(seed); }

    // Replaces the whole state; the next draw regenerates it.
    void Seed(uint32_t seed);

    // The next tempered 32-bit output.
    uint32_t NextWord();

    // The next output / 2^32: a double in [0, 1).
    double NextReal();

    // A uniform integer from lo to hi inclusive. Always consumes a draw; with
    // hi < lo the result is INT32_MIN.
    int32_t Range(int32_t lo, int32_t hi);

private:
    void Regenerate();

    uint32_t state[N] = {};
    int32_t index = N;
};

// The application's dice generator and the seed it was last seeded with.
class Random
{
public:
    // Seeded from the calendar time, then reseeded with a first seed of its own.
    Random();
    ~Random() = default;
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    // Draws a fresh non-negative seed from the generator and reseeds with it.
    int32_t NewSeed();
    void SetSeed(int32_t value);
    int32_t Seed() const { return seed; }

    TRandomMersenne& Generator() { return *generator; }

private:
    std::unique_ptr<TRandomMersenne> generator;
    int32_t seed = 0;
};

// The C library generator, for randomness that is never recorded (dominoes,
// remarks, a die without a generator). Unless reuse, the stored seed becomes the
// calendar time in seconds; the generator is seeded with it and it is returned.
uint32_t SeedRandom(bool reuse);

// A draw below n; 0 without a draw when n <= 0.
int RandomBelow(int n);
