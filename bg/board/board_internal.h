#pragma once

#include <cstdio>

// Services the board reaches outside the backgammon layer: sounds, pacing waits and trace
// lines. The game's library gives them (bg/board_services.cpp); a program that links the
// board alone has a quiet one.
namespace board_internal {

struct Services
{
    void (*playSound)(int index, int delay) = nullptr;
    void (*waitTicks)(int ticks) = nullptr;
    void (*trace)(const char* source, int line, const char* text) = nullptr;
};

extern Services services;

inline void PlaySound(int index, int delay)
{
    if (services.playSound)
        services.playSound(index, delay);
}

inline void WaitTicks(int ticks)
{
    if (services.waitTicks)
        services.waitTicks(ticks);
}

// The trace line the search sends when it plays a single larger die.
inline void Trace(const char* text, long value)
{
    if (!services.trace)
        return;
    char message[64];
    std::snprintf(message, sizeof message, "%s%ld\n", text, value);
    services.trace("boardass", 336, message);
}

} // namespace board_internal
