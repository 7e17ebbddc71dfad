#pragma once

#include <algorithm>
#include <cstdint>

// The evaluation tables of the engines; values are as tuned, odd ones included.
namespace engine_tables {

constexpr int32_t T1[6] = {60, 50, 40, 30, 20, 10};
constexpr int32_t T2[6] = {1500, 500, 250, 100, 50, 0};
constexpr int32_t T4[24] = {10,  34,  57,  79,  100, 120, 200, 157, 174, 190, 205, 219,
                            232, 244, 255, 265, 274, 282, 289, 295, 300, 304, 307, 309};
constexpr int32_t T5[16] = {0,    50,   0,    -50,  -150, -200, -250, -300,
                            -350, -400, -450, -500, -500, -500, -500, -500};
constexpr int32_t T6[24] = {10,  34,  57,  79,  100, 120, 139, 157, 174, 190, 205, 219,
                            232, 244, 255, 265, 274, 282, 400, 405, 409, 412, 414, 415};
constexpr int32_t T6R[24] = {10,  34,  57,  79,  100, 120, 139, 157, 174, 190, 205, 219,
                             232, 244, 255, 265, 274, 282, 400, 380, 360, 340, 320, 300};
constexpr int32_t T7[24] = {-350, -300, -250, -150, -80, -50, -100, -80,  -60, -40, -20, -10,
                            -10,  -10,  -10,  -10,  -10, -10, -100, -100, -40, -40, -40, -40};
constexpr int32_t T8[24] = {200, 300, 400, 1000, 1100, 1000, 1050, 1000, 800, 750, 700, 700,
                            700, 700, 700, 700,  700,  750,  700,  750,  600, 550, 0,   100};
constexpr int32_t T9[16] = {0,    0,    0,    -180,  -260,  -350,  -450,  -560,
                            -680, -810, -950, -1100, -1260, -1500, -1500, -1500};

// The count tables end at 15 checkers; a larger count can only come from a damaged position.
constexpr int32_t ByCount(const int32_t (&table)[16], int32_t n)
{
    return table[std::clamp(n, 0, 15)];
}

// A book play from its four step bytes in step order (FF for no step).
constexpr uint32_t Play(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3)
{
    return s0 | (s1 << 8) | (s2 << 16) | (s3 << 24);
}

} // namespace engine_tables
