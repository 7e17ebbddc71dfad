// Gives the board the program's sounds, waits and trace channel. Linked whole into every
// program that links the game's library, so the services are in place before main.
#include "bg/board/board_internal.h"
#include "common/remotedebugger.h"
#include "common/syshelpers.h"

namespace {

const struct Install
{
    Install()
    {
        board_internal::services.playSound = [](int index, int delay) {
            ::PlayIndexedSound(index, delay, false);
        };
        board_internal::services.waitTicks = [](int ticks) { ::WaitTicks(ticks); };
        board_internal::services.trace = [](const char* source, int line, const char* text) {
            ::TraceStatement(source, line, text);
        };
    }
} install;

} // namespace
