/*
 * Looks up the program's texts by number in one constant table kept in id order. LoadString does
 * the search and hands out the stored text or null. GetString turns that null into an empty
 * string, and MenuHintText cuts GetString's result at the first line break, so callers of these
 * two need no null test. The table is fixed at compile time, so the calls need no set-up and no
 * order. A new entry must go in at its place by id, or the build stops.
 */
#include "resources/strings.h"

#include <algorithm>
#include <array>

namespace {

// In id order: LoadString searches it by halving.
constexpr std::array kStrings = {
    StringResource{101, "Load a saved game...\nLoad"},
    StringResource{102, "Save this game...\nSave"},
    StringResource{103, "Browse through earlier moves in this game..."},
    StringResource{104, "Print this game..."},
    StringResource{105, "How could you even think about leaving?..."},
    StringResource{106, "Double the stakes..."},
    StringResource{107, "Resign this game..."},
    StringResource{110, "Play Backgammon\nPlay Backgammon"},
    StringResource{111, "Help\nHelp"},
    StringResource{112, "Load a saved game or match...\nLoad"},
    StringResource{113, "Next page\nNext page"},
    StringResource{114, "Previous page\nPrevious Page"},
    StringResource{115, "Index\nIndex"},
    StringResource{116, "Refresh this page\nRefresh"},
    StringResource{200, "Start a new match..."},
    StringResource{201, "Load a saved match..."},
    StringResource{202, "Save this match..."},
    StringResource{203, "Browse through earlier games in this match..."},
    StringResource{204, "Print this match..."},
    StringResource{205, "Edit the board position..."},
    StringResource{300, "Load a new board position"},
    StringResource{301, "Save this board position"},
    StringResource{302, "Print this board position"},
    StringResource{303, "Undo to the start of this move"},
    StringResource{304, "Undo previous moves..."},
    StringResource{305, "Save board to the clipboard..."},
    StringResource{306, "Load board from the clipboard..."},
    StringResource{307, "Swap board positions with your opponent"},
    StringResource{400, "Analyse current board position"},
    StringResource{401, "Analyse the doubling cube position..."},
    StringResource{402, "Display the match position..."},
    StringResource{405, "Analyse dice statistics..."},
    StringResource{500, "View the match type..."},
    StringResource{501, "View the match rules..."},
    StringResource{502, "Change the board layout..."},
    StringResource{600, "Display computer's preferred move"},
    StringResource{601, "About Varnley Backgammon..."},
    StringResource{602, "Guide to Varnley Backgammon..."},
    StringResource{1000, "Varnley Backgammon"},
    StringResource{1001, "Welcome to "},
    StringResource{1002, "There are no counters there!"},
    StringResource{1003, "You can't move your opponent's counters!"},
    StringResource{1006, "You can't move to an opponent's point!"},
    StringResource{1007, "Sorry %, you can't move!"},
    StringResource{1008, "Your move %"},
    StringResource{1009, "You must play from the bar first!"},
    StringResource{1010, "You can't pick up from there!"},
    StringResource{1011, "% wins this game!"},
    StringResource{1012, "% starts this game!"},
    StringResource{1013, "You must start playing before you can load!"},
    StringResource{1014, "You must start playing before you can save!"},
    StringResource{1015, "Board loaded"},
    StringResource{1016, "Board saved"},
    StringResource{1019, "% is thinking..."},
    StringResource{1020, "You can't move there!"},
    StringResource{1021, "You can't bear off until all your pieces are in your home board!"},
    StringResource{1022, "You must make the largest possible move!"},
    StringResource{1023, "Your opponent holds the cube"},
    StringResource{1024, "You can't double beyond 64!"},
    StringResource{1025, "You must select a domino"},
    StringResource{1026, "You can't drop more than 5 counters on a point!"},
    StringResource{1027, "You can't turn the cube : Crawford rule applies!"},
    StringResource{1028, "Ok"},
    StringResource{1029, "You must select one of your own dominoes"},
    StringResource{1030, "Sorry %, you can't complete your move!"},
    StringResource{1031, "Game saved."},
    StringResource{1032, "Game loaded."},
    StringResource{1033, "Match saved."},
    StringResource{1034, "Match loaded."},
    StringResource{1044, "Click on the dice to roll them, or the cube to turn it."},
    StringResource{1046, "My roll..."},
};

// Checked by the compiler, because a binary search over unsorted ids can miss entries that are
// there. Equal neighbours pass, as neither id is less than the other; the search would then return
// the first of the two.
static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const StringResource& a, const StringResource& b) { return a.id < b.id; }));

} // namespace

// The span points straight at the table, which has static storage, so it stays valid for the whole
// run.
std::span<const StringResource> StringTable()
{
    return kStrings;
}

// Finds the first entry whose id is not below the one asked for, then checks that it is the right
// one. The ids have gaps, so a miss can land on a neighbour: 108 stops at entry 110 and gives
// null, while 107 stops at its own entry.
const char* LoadString(int id)
{
    const auto found =
        std::lower_bound(kStrings.begin(), kStrings.end(), id,
                         [](const StringResource& entry, int value) { return entry.id < value; });
    // The end test has to come first: an id above the last entry, such as 2000, leaves found past
    // the table, where there is no id to read.
    if (found == kStrings.end() || found->id != id)
        return nullptr;
    return found->text;
}

std::string GetString(int id)
{
    const char* text = LoadString(id);
    // Building a std::string from a null pointer is undefined, so a missing id takes the empty
    // branch.
    return text ? std::string(text) : std::string();
}

// Works on a copy, so the cut leaves the table as it was. For 101 the break is found at index 20,
// and the first 20 characters, "Load a saved game...", remain.
std::string MenuHintText(int commandId)
{
    std::string text = GetString(commandId);
    const size_t lineEnd = text.find('\n');
    // A text without a break, such as that of 103, stays whole; so does the empty text of an
    // unknown id.
    if (lineEnd != std::string::npos)
        text.resize(lineEnd);
    return text;
}
