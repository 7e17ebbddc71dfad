#pragma once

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

// The trace line the search sends when it plays a single larger die. Silent until the
// trace channel exists.
inline void Trace(const char* text, long value)
{
    (void)text;
    (void)value;
}

} // namespace board_internal
