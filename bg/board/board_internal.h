#pragma once

#include <cstdio>

#include "common/remotedebugger.h"
#include "common/syshelpers.h"

// Services the board reaches outside the backgammon layer.
namespace board_internal {

inline void PlaySound(int index, int delay)
{
    ::PlayIndexedSound(index, delay, false);
}

inline void WaitTicks(int ticks)
{
    ::WaitTicks(ticks);
}

// The trace line the search sends when it plays a single larger die.
inline void Trace(const char* text, long value)
{
    char message[64];
    std::snprintf(message, sizeof message, "%s%ld\n", text, value);
    ::TraceStatement("boardass", 336, message);
}

} // namespace board_internal
