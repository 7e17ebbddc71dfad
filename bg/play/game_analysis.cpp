// The analysis texts the dialogs ask for, the hint drawn on the board, and the
// commands that open the analysis dialogs.
#include <algorithm>
#include <cstdio>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"

namespace {

// The player a game or match record holds, or the fallback when it holds none. The
// records hold the players as their record part; this controller gives them Characters.
Character* RecordedPlayerOr(PlayerRecord* recorded, Character* fallback)
{
    // The cast yields null both for a null record and for a player that is no Character, so either
    // case ends at the fallback.
    Character* const player = dynamic_cast<Character*>(recorded);
    return player ? player : fallback;
}

// Names inside blank-separated texts: a blank becomes '*', a '*' the byte 0xA3.
std::string Encoded(const std::string& text)
{
    // One pass that looks at each character once, so a '*' just made from a blank is not taken for
    // an original '*': "a b*c" becomes "a*b", the byte 0xA3 and "c". Line feeds stay as they are.
    std::string out = text;
    for (char& c : out) {
        if (c == '*')
            c = static_cast<char>(0xA3);
        else if (c == ' ')
            c = '*';
    }
    return out;
}

// Zero takes the plural form as well: "0 points", "1 point", "2 points".
std::string Plural(int count, const char* word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Null and empty text get different words, and neither comes out empty, so a field in a
// blank-separated text keeps its place.
std::string OrVoid(const char* text)
{
    if (!text)
        return "<void>";
    return *text ? std::string(text) : std::string("<null>");
}

// Match equity in percent; a side that needs no more points has won.
int32_t Equity(int32_t a, int32_t b)
{
    // The order decides the case where both sides are at or below zero: the first side then has
    // 100. Callers may pass negative needs, as the cube analysis does when a stake exceeds what is
    // still needed; these two tests keep such values away from MatchWinningChance.
    if (a <= 0)
        return 100;
    if (b <= 0)
        return 0;
    return BgMatch::MatchWinningChance(a, b);
}

const char* TypeWord(const Character& player)
{
    if (player.GetType() == Character::kComputer)
        return " (computer)";
    if (player.GetType() == Character::kHuman)
        return " (human)";
    return " (unknown Character type!)";
}

// Stands the player on another board for the length of a scope.
class BoardSwap
{
public:
    // Relies on SetBoard handing back the board the player stood on before. The other board has to
    // outlive the swap, since the player refers to it until the destructor runs.
    BoardSwap(Character& who, Board& other) : player(who), previous(who.SetBoard(&other)) {}
    ~BoardSwap() { player.SetBoard(previous); }
    // A copy would put the previous board back a second time, so copying is ruled out.
    BoardSwap(const BoardSwap&) = delete;
    BoardSwap& operator=(const BoardSwap&) = delete;

private:
    Character& player;
    Board* previous;
};

} // namespace

// Texts --------------------------------------------------------------------------------

const char* BackgammonGame::GetText(int32_t kind, int32_t n)
{
    // The texts are given for a local player; otherwise the caller gets null and must be ready for
    // it. The returned pointer leads into textBuffer, so it holds until the next request
    // overwrites that buffer; a caller who needs the text longer has to copy it.
    if (!localPlayer || !localPlayer->IsLocal())
        return nullptr;
    switch (kind) {
    case MatchSummaryTextKind:
        if (!match)
            return nullptr;
        textBuffer = MatchSummaryText();
        break;
    case GameSummaryTextKind:
        textBuffer = GameSummaryText(false);
        break;
    case CubeAnalysisTextKind:
        textBuffer = CubeAnalysisText();
        break;
    case PositionAfterMoveTextKind:
        // This is the one kind that uses n, the index of the record to show.
        textBuffer = PositionAfterMoveText(n);
        break;
    case PositionReportTextKind:
        if (!board)
            return nullptr;
        // The moves played are the turns counted; who is to play and what was last
        // recorded are read where the game stands in its record.
        textBuffer = PositionReportText(*board, gameRecord, turnCount,
                                        gameRecord ? gameRecord->CurrentTurnIndex() : turnCount);
        break;
    case GameAndMatchSummaryTextKind:
        textBuffer = GameAndMatchSummaryText();
        break;
    default:
        // An unknown kind gives a readable text instead of null, so null keeps meaning that the
        // text is not available.
        textBuffer = "Unknown text request (" + std::to_string(kind) + ")";
        break;
    }
    return textBuffer.c_str();
}

// Needs a match and both players; the callers test the match first. Although const, it can change
// the match: with markDecided set, a leader who has reached the match length is marked as its
// winner.
std::string BackgammonGame::MatchStandingText(bool summary, bool markDecided) const
{
    const int32_t length = match->MatchLength();
    // On equal points player1 counts as leader; the text then says "All square" and names nobody,
    // unless the match is already decided.
    Character* const leader = player2->GetPoints() > player1->GetPoints() ? player2.get() : player1.get();
    const Character* const other = leader == player1.get() ? player2.get() : player1.get();
    const int32_t x = leader->GetPoints();
    const int32_t y = other->GetPoints();
    const int games = match->GameCount();
    std::string text;
    // Without the summary flag a match with no finished game reads "After 0 games played" instead
    // of "Match just started".
    if (games > 0 || !summary)
        text += "After " + Plural(games, "game") + " played\n";
    else
        text += "Match just started\n";
    if (x == y) {
        text += "All square at " + Plural(x, "point") + " each";
    } else {
        text += leader->GetName();
        if (x < length) {
            text += " leads by ";
        } else {
            text += " wins the match by ";
            // The end of a game relies on the summary marking the match decided.
            if (markDecided && !match->IsDecided())
                match->MarkDecided(leader);
        }
        text += Plural(x, "point") + " to " + std::to_string(y);
    }
    // Tested after the marking above, so the call that decides the match already congratulates the
    // winner. Otherwise the equity is worked from the points still needed: at 3 to 1 in a 5 point
    // match it is Equity(2, 4), seen from the leader's side.
    if (match->IsDecided())
        text += std::string("\nWell played ") + leader->GetName() + "!";
    else
        text += "\nMatch equity: " + std::to_string(Equity(length - x, length - y)) + "%";
    return text;
}

std::string BackgammonGame::MatchSummaryText() const
{
    if (!match)
        return "";
    return "Match summary:\n\n" + MatchStandingText(true, true);
}

// Builds the chart as hexadecimal numbers of fixed width without separators: for each position in
// the record the first player's pips, then the second's. 167 pips give "0A7" with three digits and
// "00A7" with four. A reader must know the width to cut the string.
std::string BackgammonGame::PipCountTail(int digits, const BgGame* game) const
{
    std::string tail;
    if (!game || game->RecordCount() == 0 || !board)
        return tail;
    const Character* first = RecordedPlayerOr(game->Player1(), player1.get());
    const Character* second = RecordedPlayerOr(game->Player2(), player2.get());
    // The records are applied one after another to this same copy, so the live board is not
    // disturbed.
    Board copy(*board, BoardLogical);
    for (int i = 0; i < game->RecordCount(); ++i) {
        const BgBoard* const record = game->GetRecord(i);
        // Events and records that cannot be applied add no values, so the chart can hold fewer
        // pairs than the record has entries.
        if (!record || record->IsEvent() || !record->ApplyTo(copy))
            continue;
        for (const Character* player : {first, second}) {
            char text[8];
            const int pips = copy.PipCount(player->GetSide(), player->GetPlayerId());
            // The mask keeps a value from growing past its width, which would shift everything
            // after it; it also keeps the text within the buffer.
            std::snprintf(text, sizeof text, digits == 4 ? "%04X" : "%03X",
                          static_cast<unsigned>(pips) & (digits == 4 ? 0xFFFFu : 0xFFFu));
            tail += text;
        }
    }
    return tail;
}

// The result is a row of blank-separated fields: the encoded game text, with withMatch the encoded
// match standing, and last the pip chart. Without a record given, the game in progress is used.
// The chart may be empty, and the text then ends with the separating blank.
std::string BackgammonGame::GameSummaryText(bool withMatch, const BgGame* record) const
{
    if (!match)
        return "Game summary not available.";
    const BgGame* const game = record ? record : gameRecord;
    // The players' counts run for the game in progress; a finished game kept its own.
    const bool ownStatistics = game && game != gameRecord && game->Statistics(0) != nullptr;
    const int32_t number = match->CurrentGameNumber() + (withMatch ? 1 : 0);
    std::string text =
        std::to_string(match->MatchLength()) + " point match : Game " + std::to_string(number) + "\n";
    // The players come from the match, so the names and their order follow its record; the
    // controller's own players stand in where it holds none.
    const Character* first = RecordedPlayerOr(match->Player1(), player1.get());
    const Character* second = RecordedPlayerOr(match->Player2(), player2.get());
    for (const Character* player : {first, second}) {
        // A game's stored statistics are indexed by player, 0 for the first and 1 for the second,
        // matching the order of this loop.
        const BgGame::PlayerStatistics counts =
            ownStatistics ? *game->Statistics(player == first ? 0 : 1) : player->GameStatistics();
        text += player->GetName();
        text += "\nDistance traversed: " + std::to_string(counts.distanceTraversed);
        text += "\nDistance wasted: " + std::to_string(counts.distanceWasted);
        text += "\nBlots captured: " + std::to_string(counts.blotsCaptured);
        text += "\nDice unused: " + std::to_string(counts.diceUnused);
        text += "\n";
    }
    // Encoding comes before the fields are joined; done afterwards it would turn the separating
    // blanks into '*' and merge the fields.
    std::string result = Encoded(text);
    if (withMatch) {
        result += ' ';
        // Asking for this text can mark the match as decided, so it is more than a read.
        result += Encoded(MatchStandingText(false, true));
    }
    // The match browser reads its chart with four digits per value.
    result += ' ';
    result += PipCountTail(withMatch ? 4 : 3, game);
    return result;
}

std::string BackgammonGame::GameAndMatchSummaryText(const BgGame* record) const
{
    return GameSummaryText(true, record);
}

// Gives the result if a side has won, otherwise the race, the cube and what passing or taking
// would do to the match equity. The cube options are worked for the side ahead in the race,
// whatever the score.
std::string BackgammonGame::CubeAnalysisText() const
{
    if (!player2 || !board)
        return "";
    std::string text;
    Character* const winner = player1->HasWon() ? player1.get() : player2->HasWon() ? player2.get() : nullptr;
    if (winner) {
        const Character* const loser = winner->GetOpponent();
        text += winner->GetName();
        text += " wins";
        // The kind of win is read from the loser's side of the board; 0 adds nothing, which also
        // covers a winner without an opponent.
        const int kind = loser ? board->ResultKind(loser->GetSide(), loser->GetPlayerId()) : 0;
        if (kind == 1)
            text += " by a gammon";
        else if (kind == 2)
            text += " by a backgammon";
        return text + ".";
    }
    const int p = player1->PipCount();
    const int q = player2->PipCount();
    text += std::string("Pip count: ") + player1->GetName() + ": " + std::to_string(p) + ", " +
            player2->GetName() + ": " + std::to_string(q) + "\n";
    // Fewer pips lead. On equal counts player2 takes the leader's place in the options below,
    // though the race itself is called all square.
    const Character* const leader = p < q ? player1.get() : player2.get();
    const Character* const trailer = leader == player1.get() ? player2.get() : player1.get();
    if (p == q)
        text += "all square in the race\n";
    else
        text += std::string(leader->GetName()) + " has a " + std::to_string(leader->WinningChance()) +
                "% probability of winning\n";
    // Without a cube the stake is one point. A cube owned by neither player gets no line about its
    // holder, but its value still counts in the options.
    int32_t v = 1;
    if (const BoardCube* cube = board->GetCube()) {
        v = cube->GetValue();
        const PlayerId owner = cube->GetOwner();
        if (owner == player1->GetPlayerId() || owner == player2->GetPlayerId()) {
            const Character* holder = owner == player1->GetPlayerId() ? player1.get() : player2.get();
            text += std::string("\n") + holder->GetName() + " holds the cube";
            if (v != 1)
                text += " at " + std::to_string(v);
        }
    }
    // Outside a match the points set in the rules serve as the length.
    const int32_t length = match ? match->MatchLength() : rules->points;
    const int32_t a = length - leader->GetPoints();
    const int32_t b = length - trailer->GetPoints();
    const std::string lead = leader->GetName();
    text += "\n" + lead + " is " + std::to_string(a) + " away, " + trailer->GetName() + " is " +
            std::to_string(b) + " away.\n";
    text += "Match equity: " + std::to_string(Equity(a, b)) + "%\n";
    // A pass gives the other side the present stake v; a take plays on for 2 * v. With the leader
    // 3 away, the other side 4 away and v = 2, passing leaves 3 and 2 away, taking and winning -1
    // and 4 (100%), taking and losing 3 and 0 (0%).
    const int32_t pass = Equity(a, b - v);
    const int32_t win = Equity(a - 2 * v, b);
    const int32_t lose = Equity(a, b - 2 * v);
    text += "Options for " + lead;
    text += "\nPass: (" + std::to_string(a) + " away, " + std::to_string(b - v) +
            " away):" + std::to_string(pass) + "%";
    text += "\nTake and Win: (" + std::to_string(a - 2 * v) + " away, " + std::to_string(b) +
            " away):" + std::to_string(win) + "%";
    text += "\nTake and Lose: (" + std::to_string(a) + " away, " + std::to_string(b - 2 * v) +
            " away):" + std::to_string(lose) + "%\n";
    // Risk is the equity lost by taking and losing instead of passing, reward the equity gained by
    // taking and winning. Their sum is win - lose. With pass = 40, win = 100 and lose = 0 the risk
    // is 40, the reward 60 and the chance required 40 * 100 / 100 = 40%.
    const int32_t risk = pass - lose;
    const int32_t reward = win - pass;
    // With take-and-win no better than take-and-lose there is nothing to weigh: taking
    // is worth it only when passing already loses more.
    int32_t required = 0;
    // The test also keeps the division from a zero divisor. The clamp catches a pass worth less
    // than lose or more than win, where the quotient would leave 0 to 100.
    if (risk + reward > 0)
        required = std::clamp(risk * 100 / (risk + reward), 0, 100);
    else
        required = pass > lose ? 100 : 0;
    text += "Risk=" + std::to_string(risk) + "%, reward=" + std::to_string(reward) +
            "%, probability required=" + std::to_string(required) + "%";
    return text;
}

std::string BackgammonGame::PositionReportText(Board& position, BgGame* record, int32_t moves,
                                               int32_t n) const
{
    // Worked on a copy, so that a report on the live board leaves it alone.
    Board copy(position, BoardLogical);
    // Reads "After no moves", "After 1 move" or "After 2 moves".
    std::string text = "After " + (moves == 0 ? std::string("no") : std::to_string(moves)) + " move" +
                       (moves == 1 ? "" : "s") + "\n";
    bool eventShown = false;
    bool noPosition = false;
    Character* first = player1.get();
    Character* second = player2.get();
    if (record) {
        // n picks the entry to report on and may differ from moves, which is used for the heading
        // alone. With no entry at n the controller's players are kept.
        const BgBoard* const entry = record->GetRecord(n);
        if (entry && entry->IsEvent()) {
            const std::string event = entry->EventText();
            if (!event.empty()) {
                text += event;
                eventShown = true;
                noPosition = true;
                // An event carries no position of its own, so the search goes back to the nearest
                // earlier record that can be applied, and its position is left in the copy. If
                // there is none, noPosition stays set and the report ends without a board.
                for (int i = n - 1; i >= 0; --i) {
                    const BgBoard* const earlier = record->GetRecord(i);
                    if (earlier && !earlier->IsEvent() && earlier->ApplyTo(copy)) {
                        noPosition = false;
                        break;
                    }
                }
            }
        } else if (entry) {
            first = RecordedPlayerOr(record->Player1(), first);
            second = RecordedPlayerOr(record->Player2(), second);
        }
    }
    if (!eventShown) {
        for (Character* player : {first, second}) {
            // The queries below that take no board read the one the player stands on, so the
            // player is put on the copy first. The swap ends with each pass of the loop, also when
            // an exception leaves it.
            const BoardSwap swap(*player, copy);
            text += player->GetName();
            text += TypeWord(*player);
            text += ": ";
            text += OrVoid(player->StrategyName(copy));
            text += ", " + std::to_string(player->PipCount()) + " points";
            if (const int crossings = player->CrossOvers(); crossings > 0)
                text += ", " + std::to_string(crossings) + " cross-overs";
            const int onBar = player->CheckersOnBar();
            const int entry = onBar > 0 ? player->EntryChance() : 0;
            // A player on the bar with some chance to enter gets the entry chances; anyone else,
            // also one on the bar with an entry chance of 0, gets the checkers off, the waste and
            // the shots.
            if (onBar > 0 && entry > 0) {
                text += ", probability of re-entering: " + std::to_string(entry) + "%";
                if (onBar >= 2)
                    text += ", of re-entering twice: " + std::to_string(player->DoubleEntryChance()) + "%";
                text += "\n";
            } else {
                if (const int off = player->BorneOff(); off > 0)
                    text += ", " + std::to_string(off) + " bourne off";
                if (const int wasted = player->Wasted(); wasted > 0)
                    text += ", " + std::to_string(wasted) + " wasted";
                text += "\n";
                const Character* opponent = player == first ? second : first;
                const int shots = copy.CountShots(opponent->GetPlayerId());
                // Shots are counted out of the 36 rolls of two dice and rounded down: 11 shots
                // give 1100 / 36 = 30%.
                if (shots > 0)
                    text += "Chance of hitting blot: " + std::to_string(shots * 100 / 36) + "%\n";
            }
            // A chance of 50% or less is left out.
            if (const int chance = player->WinningChance(); chance > 50)
                text += "Probability of winning: " + std::to_string(chance) + "%\n";
            if (player == first)
                text += "\n";
        }
    }
    text += "\n";
    if (record) {
        // PlayerToMoveAfter answers 1 for the second player; any other answer is taken as the
        // first.
        const Character* mover = record->PlayerToMoveAfter(n) == 1 ? second : first;
        text += mover->GetName();
        text += " to play ";
        const Dice& dice = copy.GetDice();
        if (dice.MovesLeft() > 0) {
            std::string values;
            // A die without a value is skipped, and the comma goes in between two values: "3,5",
            // or "3" alone.
            for (const int value : {dice.Die1Value(), dice.Die2Value()}) {
                if (value < 1)
                    continue;
                if (!values.empty())
                    values += ",";
                values += std::to_string(value);
            }
            text += values;
        }
    }
    // The readable part becomes one field. After it comes "e" when there is no position, or "b"
    // and four fields: points, dice, cube and dominoes. OrVoid gives each of the four a word even
    // when its string is null or empty, so a reader can count fields.
    std::string result = Encoded(text) + " ";
    if (noPosition)
        return result + "e";
    result += "b " + OrVoid(copy.GetPointsString()) + " " + OrVoid(copy.GetDiceString()) + " " +
              OrVoid(copy.GetCubeString()) + " " + OrVoid(copy.GetDominoesString());
    return result;
}

std::string BackgammonGame::PositionAfterMoveText(int32_t n) const
{
    if (!board)
        return "";
    // The record is shown on a copy, so looking through the game leaves the live board as it is.
    // Without a game record the report describes the present board.
    Board copy(*board, BoardLogical);
    if (gameRecord)
        gameRecord->ShowRecord(copy, n);
    return PositionReportText(copy, gameRecord, n, n);
}

// Hint ---------------------------------------------------------------------------------

void BackgammonGame::TakeOffHint()
{
    // Exactly the lines that were drawn come off, whatever the position is now.
    if (board)
        for (const HintLine& line : hintLines)
            host.DrawHintLine(*board, line.side, line.from, line.fromLevel, line.to, line.toLevel);
    // Drawing a line again with the same values is what removes it, so the list must be emptied: a
    // second call would otherwise put the lines back.
    hintLines.clear();
}

void BackgammonGame::ShowHint()
{
    if (!board)
        return;
    // The command works as a switch: with a hint on the board it takes the hint off and searches
    // for nothing.
    if (IsHintShown()) {
        TakeOffHint();
        return;
    }
    if (board->GetDice().MovesLeft() == 0) {
        host.SetHintText(board->IsDominoMode() ? "You must choose a domino first..."
                                               : "You must roll the dice first...");
        return;
    }
    if (!player1->MayAct() || IsBusy())
        return;
    const MoveSearchResult best = player1->FindBestMove(false);
    const int32_t side = player1->GetSide();
    // Positions run from -1 to 24 and are stored one higher, in slots 0 to 25. The counts start
    // from the checkers on the board and are advanced while the lines are laid out.
    int counts[26] = {};
    for (int position = -1; position <= 24; ++position) {
        const Point* point = board->GetPoint(position, side);
        counts[position + 1] = point ? point->GetCount() : 0;
    }
    // Caps the index at slot 25, so a position above 24 cannot reach past the array.
    const auto slot = [](int position) { return std::min(position, 24) + 1; };
    const int die1 = board->Die1Value();
    const int die2 = board->Die2Value();
    hintText = std::string("Best move for ") + player1->GetName() + " (" + std::to_string(die1) + "," +
               std::to_string(die2) + "):";
    std::vector<HintLine> lines;
    if (best.count > 0) {
        for (int i = 0; i < 4; ++i) {
            // A play packs up to four steps, one per byte, lowest byte first; 0xFF is an empty
            // step. The low six bits are the start, with 25 standing for -1, and a set bit among
            // the top two selects the second die. With dice 6 and 3, 0x45 starts at 5 and uses the
            // 3, so it goes to 8.
            const uint8_t byte = static_cast<uint8_t>(best.chosenPlay >> (8 * i));
            if (byte == 0xFF)
                continue;
            HintLine line;
            line.side = side;
            line.from = byte & 0x3F;
            if (line.from == 25)
                line.from = -1;
            line.to = line.from + ((byte & 0xC0) ? die2 : die1);
            // The count is raised after it is read, so two lines that share a point get different
            // levels: on a point with 5 checkers they are 5 and 6.
            line.fromLevel = counts[slot(line.from)]++;
            // A step that bears off ends above 23, where no point's count applies, so it gets the
            // fixed level 1. From 22 with a 6 the end is 28.
            if (line.to >= 0 && line.to <= 23)
                line.toLevel = counts[slot(line.to)]++;
            else
                line.toLevel = 1;
            if (!lines.empty())
                hintText += ", ";
            hintText +=
                Character::PositionName(line.from, side) + " to " + Character::PositionName(line.to, side);
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        // Nothing is drawn, yet the text says why.
        hintText += " No moves possible!";
        host.SetHintText(hintText.c_str());
        return;
    }
    for (const HintLine& line : lines)
        host.DrawHintLine(*board, line.side, line.from, line.fromLevel, line.to, line.toLevel);
    // Kept after drawing, because moving the list leaves nothing to loop over. TakeOffHint needs
    // these exact values to remove the lines.
    hintLines = std::move(lines);
    host.SetHintText(hintText.c_str());
}

// Dialogs ------------------------------------------------------------------------------

void BackgammonGame::ShowCubeAnalysis()
{
    // Without a cube there is nothing to analyse, so the command does nothing.
    if (!localPlayer || !localPlayer->IsLocal() || !board || !board->GetCube())
        return;
    host.ShowAnalysisDialog(*this, AnalysisDialog::CubeAnalysis, "Cube Analysis");
}

void BackgammonGame::ShowBoardAnalysis()
{
    if (!localPlayer || !localPlayer->IsLocal() || !board)
        return;
    host.ShowAnalysisDialog(*this, AnalysisDialog::BoardAnalysis, "Board Analysis");
}

void BackgammonGame::BrowseGame()
{
    if (!board)
        return;
    host.ShowAnalysisDialog(*this, AnalysisDialog::BrowseGame, "Browsing Current Game");
    // Once the dialog call has returned the browser is gone, so the pointer is cleared;
    // RefreshBrowser and SetBrowserPositionCount then do nothing.
    openBrowser = nullptr;
}

void BackgammonGame::BrowseMatch()
{
    if (!board || !match)
        return;
    host.ShowAnalysisDialog(*this, AnalysisDialog::BrowseMatch, "Browsing Current Match");
}

void BackgammonGame::ShowGameSummary()
{
    if (!localPlayer || !localPlayer->IsLocal() || !match)
        return;
    // The number is that of the game being played, one more than the games counted: after 2 games
    // it says "game 3". The caption can do without a second player and shows "?" for the name.
    const std::string caption = std::string(player1->GetName()) + " vs " +
                                (player2 ? player2->GetName() : "?") + " : game " +
                                std::to_string(match->GameCount() + 1);
    host.ShowAnalysisDialog(*this, AnalysisDialog::GameSummary, caption.c_str());
}

void BackgammonGame::ShowDiceStats()
{
    // Without a game record the seed is passed as 0.
    host.ShowDiceStats(*this, gameRecord ? gameRecord->GetSeed() : 0);
}

void BackgammonGame::RefreshBrowser()
{
    if (openBrowser)
        openBrowser->Refresh();
}

void BackgammonGame::SetBrowserPositionCount(int32_t n)
{
    if (openBrowser)
        openBrowser->SetPositionCount(n);
}

// Play from here -----------------------------------------------------------------------

bool BackgammonGame::CanPlayFromHere() const
{
    // A finished game was scored: playing it on would score it twice.
    return board && gameRecord && !retired && !IsBusy() && !ending && !IsGameOver() && !gameRecord->IsOver();
}

// Takes the game back to the position at index and lets play go on from there. False means that
// nothing was changed: the tests that can fail all come before the first change to the board or
// the record.
bool BackgammonGame::PlayFromHere(int32_t index)
{
    if (!CanPlayFromHere())
        return false;
    const BgBoard* const entry = gameRecord->GetRecord(index);
    if (!entry || entry->IsEvent())
        return false;
    // The entry is tried on a copy first, so one that cannot be applied leaves the live board
    // untouched.
    Board trial(*board, BoardLogical);
    if (!entry->ApplyTo(trial))
        return false;
    TakeOffHint();
    // A lifted checker goes back and both clocks stop while the old position still stands, before
    // the board is replaced under them.
    for (Character* player : {player1.get(), player2.get()}) {
        player->CancelLift();
        player->StopClock();
    }
    // The position comes back with the roll its mover had: the same roll is played
    // again, not a new one.
    Character* const mover = gameRecord->PlayerToMoveAfter(index) == 1 ? player2.get() : player1.get();
    // The turns played before it: the events among the records are no turns.
    const int32_t turnsBefore = gameRecord->PositionsBefore(index);
    // The entry belongs to the record that is about to be cut, so it is applied first. For the
    // same reason the mover and the number of turns before it were read above.
    entry->ApplyTo(*board);
    gameRecord->TakeBackFrom(index);
    const bool rolled = board->GetDice().MovesLeft() > 0;
    // The record goes on from the position as rolled, as a turn of the loop leaves it;
    // its annotation stays with it.
    if (rolled)
        gameRecord->AddPosition(*board, nullptr, false);
    gameOver = false;
    paused = false;
    ++gameSerial;
    for (Character* player : {player1.get(), player2.get()}) {
        // The distance counts are marked as they stand now, so that a later RestoreTurnStart does
        // not bring back counts from a turn that was taken back.
        player->SetWonByResignation(false);
        player->MarkTurnStart();
    }
    SetPlayerToMove(mover);
    // The status bar no longer tells of a play that was taken back; a computer tells
    // of its turn itself.
    if (mover->IsHuman())
        host.SetStatusText(MessageWithName(1008, mover->GetName()).c_str());
    ShowPipCounts();
    host.Repaint();
    // A human with a roll on the board goes straight to moving, without a new turn being started.
    // With 6 turns before the position, turnCount is 6 here; the path below sets 5 and the loop
    // counts up to 6.
    if (rolled && mover->IsHuman()) {
        turnCount = turnsBefore;
        HandToHuman();
        return true;
    }
    // The loop counts the turn it starts; a position without a roll starts as any
    // turn does.
    turnCount = turnsBefore - 1;
    humanMustAct = false;
    // The argument tells whether the turn starts afresh: true when there is no roll, false for a
    // computer that still has its roll to play. turnCount must be set before this call.
    PlayTurns(!rolled);
    return true;
}
