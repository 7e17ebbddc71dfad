#pragma once

// Services the board reaches outside the backgammon layer. Sound and the busy delay
// are silent here until the system helpers provide them.
namespace board_internal {

inline void PlaySound(int index, int delay)
{
    (void)index;
    (void)delay;
}

inline void WaitTicks(int ticks)
{
    (void)ticks;
}

// The trace line the search sends when it plays a single larger die.
inline void Trace(const char* text, long value)
{
    (void)text;
    (void)value;
}

} // namespace board_internal
