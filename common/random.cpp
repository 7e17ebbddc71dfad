/*
 * Supplies random numbers from two independent sources. TRandomMersenne turns a seed into a block
 * of state words, renews the block when it is used up and tempers each word on its way out;
 * NextReal and Range each take exactly one word. Random keeps the current seed, so passing it to
 * SetSeed restarts the same sequence. SeedRandom and RandomBelow use the platform generator and
 * leave the twister alone.
 */
#include "common/random.h"

#include <cstring>

#include "platform/clock.h"

namespace {

constexpr uint32_t kMatrix = 0xEABD75F5u;
constexpr uint32_t kUpperMask = 0xFFF80000u;
constexpr uint32_t kLowerMask = 0x0007FFFFu;
constexpr uint32_t kSeedMultiplier = 29943829u;

inline uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t mixed)
{
    const uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return mixed ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

uint32_t storedSeed = 0;

} // namespace

void TRandomMersenne::Seed(uint32_t seed)
{
    uint32_t x = seed;
    for (int i = 0; i < N; ++i) {
        // The - 1 keeps seed 0 usable: its first word is 0xFFFFFFFF, whereas an all-zero state
        // would produce zeros forever.
        x = x * kSeedMultiplier - 1u;
        state[i] = x;
    }
    index = N;
}

void TRandomMersenne::Regenerate()
{
    // In place: from word 176 on, (i + M) mod N refers to a word already renewed
    // in this pass, which the reference sequence depends on.
    for (int i = 0; i < N - 1; ++i)
        state[i] = Twist(state[i], state[i + 1], state[(i + M) % N]);
    // The last word wraps round to state[0], already renewed in this pass, so it must come after
    // the loop.
    state[N - 1] = Twist(state[N - 1], state[0], state[M - 1]);
    index = 0;
}

uint32_t TRandomMersenne::NextWord()
{
    if (index >= N)
        Regenerate();
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x655E5280u;
    y ^= (y << 15) & 0xFFD58000u;
    y ^= y >> 17;
    return y;
}

double TRandomMersenne::NextReal()
{
    // The 32 bits become the top of the mantissa of a value in [1, 2).
    const uint64_t bits = (uint64_t{0x3FF} << 52) | (uint64_t{NextWord()} << 20);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value - 1.0;
}

int32_t TRandomMersenne::Range(int32_t lo, int32_t hi)
{
    const double r = NextReal();
    if (hi < lo)
        return INT32_MIN;
    // Working in double keeps the full 32-bit range from overflowing. For 1 to 6, r = 0.5 gives 1
    // + 3 = 4.
    const double span = double(hi) - double(lo) + 1.0;
    const int64_t v = int64_t(lo) + int64_t(r * span);
    return v > hi ? hi : int32_t(v);
}

Random::Random() : generator(std::make_unique<TRandomMersenne>(uint32_t(platform::UnixTime())))
{
    NewSeed();
}

int32_t Random::NewSeed()
{
    seed = generator->Range(0, 0x7FFFFFFF);
    generator->Seed(uint32_t(seed));
    return seed;
}

void Random::SetSeed(int32_t value)
{
    seed = value;
    generator->Seed(uint32_t(value));
}

uint32_t SeedRandom(bool reuse)
{
    if (!reuse)
        storedSeed = uint32_t(platform::UnixTime());
    platform::SeedRandom(storedSeed);
    return storedSeed;
}

int RandomBelow(int n)
{
    if (n <= 0)
        return 0;
    return platform::Random() % n;
}
