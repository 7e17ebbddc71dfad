/*
 * Covers the controller's set-up, retirement, message texts and window labels. The constructor
 * reads the host's rule settings and then builds two linked players from them; the players keep
 * working with the controller's own rules object. Retire ends the controller's life by stopping
 * the timer and saving the match. ResetGameState returns the per-game state to its start, while
 * the label and pip count methods pass the current state to the host for display.
 */
#include "bg/play/backgammongame.h"

#include <cctype>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "common/remotedebugger.h"

// An unknown id yields an empty string, never null, so the result can be read without a check. A
// '%' marks the place of a player's name.
const char* StandardMessageText(int32_t id)
{
    switch (id) {
    case 1001:
        return "Welcome to ";
    case 1002:
        return "There are no counters there!";
    case 1003:
        return "You can't move your opponent's counters!";
    case 1006:
        return "You can't move to an opponent's point!";
    case 1007:
        return "Sorry %, you can't move!";
    case 1008:
        return "Your move %";
    case 1009:
        return "You must play from the bar first!";
    case 1010:
        return "You can't pick up from there!";
    case 1011:
        return "% wins this game!";
    case 1012:
        return "% starts this game!";
    case 1013:
        return "You must start playing before you can load!";
    case 1014:
        return "You must start playing before you can save!";
    case 1015:
        return "Board loaded";
    case 1016:
        return "Board saved";
    case 1019:
        return "% is thinking...";
    case 1020:
        return "You can't move there!";
    case 1021:
        return "You can't bear off until all your pieces are in your home board!";
    case 1022:
        return "You must make the largest possible move!";
    case 1023:
        return "Your opponent holds the cube";
    case 1024:
        return "You can't double beyond 64!";
    case 1025:
        return "You must select a domino";
    case 1026:
        return "You can't drop more than 5 counters on a point!";
    case 1027:
        return "You can't turn the cube : Crawford rule applies!";
    case 1028:
        return "Ok";
    case 1029:
        return "You must select one of your own dominoes";
    case 1030:
        return "Sorry %, you can't complete your move!";
    case 1031:
        return "Game saved.";
    case 1032:
        return "Game loaded.";
    case 1033:
        return "Match saved.";
    case 1034:
        return "Match loaded.";
    case 1044:
        return "Click on the dice to roll them, or the cube to turn it.";
    case 1046:
        return "My roll...";
    default:
        return "";
    }
}

BackgammonGame::BackgammonGame(GameHost& gameHost, int32_t number)
    : host(gameHost), rules(std::make_unique<BackgammonRules>()), gameNumber(number)
{
    // A null from the host leaves the rules as they were constructed. The noticeboard rules are
    // applied after the style, and both must precede MakePlayers, which reads names, computer
    // flags and levels from the result.
    if (const char* style = host.RulesStyle())
        rules->SetStyleString(style);
    if (const char* text = host.NoticeboardRules())
        rules->SetRulesString(text, false);
    MakePlayers();
}

BackgammonGame::~BackgammonGame()
{
    // Runs while the members still exist, so the automatic save can use the match and the players.
    Retire();
}

void BackgammonGame::Retire()
{
    if (retired)
        return;
    // Set before the work below, so a repeated call, such as the destructor's after an explicit
    // Retire, does not save twice.
    retired = true;
    if (timerOn)
        KillTimer(GameHost::kBlitzTimerId);
    AutoSaveMatch();
}

void BackgammonGame::SetRules(const BackgammonRules& value)
{
    *rules = value;
    // Without a board the players can simply be built anew from the new names and levels. Once
    // there is one, they stay and ApplyRules takes over.
    if (!board)
        MakePlayers();
    else
        ApplyRules(rules.get(), false);
}

// Assigning the new players destroys the old ones, so Character pointers taken earlier become
// invalid. That is why localPlayer and playerToMove are both set again here.
void BackgammonGame::MakePlayers()
{
    const char* name1 = rules->GetPlayer1Name();
    const char* name2 = rules->GetPlayer2Name();
    player1 = std::make_unique<Character>(name1 ? name1 : "Player 1", !rules->player1Computer, 0, 0,
                                          rules->player1Level);
    player2 = std::make_unique<Character>(name2 ? name2 : "Player 2", !rules->player2Computer, 1, 1,
                                          rules->player2Level);
    localPlayer = player1.get();
    playerToMove = nullptr;
    // The links need both objects, so they are made only after the second player exists.
    player1->SetOpponent(player2.get());
    player2->SetOpponent(player1.get());
    for (Character* player : {player1.get(), player2.get()}) {
        player->SetController(this);
        player->SetHost(&host);
        player->SetPoints(0);
        player->SetRules(rules.get());
    }
    player1->SetLocal(true);
    player2->SetLocal(false);
}

bool BackgammonGame::IsGameOver() const
{
    // The players are asked only when a board exists; without one the flag alone decides.
    return gameOver || (board && (player1->HasWon() || player2->HasWon()));
}

bool BackgammonGame::IsPlaying() const
{
    return gameRecord && !IsGameOver();
}

void BackgammonGame::PumpMessages()
{
    host.PumpMessages();
}

// With the name "Player 1", "% wins this game!" becomes "Player 1 wins this game!". A null name
// just drops the '%'.
std::string BackgammonGame::MessageWithName(int32_t id, const char* name) const
{
    std::string text;
    for (const char c : host.MessageText(id)) {
        if (c == '%')
            text += name ? name : "";
        else
            text += c;
    }
    return text;
}

// Gives, for example, "W:167 B:150" for colour names starting with w and b. The text is empty
// without a board or with analysis turned off in the rules.
std::string BackgammonGame::PipCountText() const
{
    if (!board || !rules->analysis)
        return "";
    std::string text;
    const auto part = [](const Character& player) {
        const char letter =
            static_cast<char>(std::toupper(static_cast<unsigned char>(player.ColourName()[0])));
        return std::string(1, letter) + ":" + std::to_string(player.PipCount());
    };
    text = part(*player1) + " ";
    text += player2 ? part(*player2) : "?";
    return text;
}

void BackgammonGame::ShowPipCounts()
{
    const std::string text = PipCountText();
    // An empty text leaves the indicator as it was rather than clearing it.
    if (!text.empty())
        host.SetIndicatorText(text.c_str());
}

void BackgammonGame::Resize()
{
    TraceStatement(__FILE__, __LINE__, "BackgammonGame::Resize()\n");
    const int32_t width = host.ClientWidth();
    const int32_t height = host.ClientHeight();
    const int32_t y = height - 24;
    // Flipping swaps the label sides: in a window 640 wide, player1 moves from x 10 to x 630 and
    // player2 the other way.
    const bool flip = rules && rules->flipBoard;
    // The right-aligned label ends as far inside the window as the other begins.
    player1->PlaceLabel(flip ? width - 10 : 10, y, flip);
    player2->PlaceLabel(flip ? 10 : width - 10, y, !flip);
    // The labels are placed even before a board has been created.
    if (board)
        host.LayoutBoard(*board, 10, 10, width - 10, height + 12);
}

void BackgammonGame::ResetGameState()
{
    Resume();
    ShowPipCounts();
    player1->ResetPerGame();
    player2->ResetPerGame();
    turnCount = 0;
    // Gives player1 the move as a starting value, so playerToMove is not null after a reset.
    playerToMove = player1.get();
    // Clearing the flag is not enough by itself: IsGameOver still returns true while a board
    // exists and either player's HasWon holds.
    gameOver = false;
    humanMustAct = false;
    paused = false;
}
