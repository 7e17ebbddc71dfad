/*
 * Builds two pages in an HTMLPageWriter: the index of a match and the transcript of a game. Both
 * begin with the same title block; the index then lists one link per game, while the transcript
 * walks the records and gathers the text of each in one FString before it goes into the body.
 * Names, venue, event texts and annotations pass through the escaping helpers. The position
 * strings go into the board tag unquoted, so their form is checked and the board classes must be
 * able to read them first. The side to roll is a counter owned by the transcript loop, and an
 * opening roll sets it anew.
 */
#include "bg/records/bgpages.h"

#include <cstring>

#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/board/dice.h"
#include "bg/board/dominoes.h"
#include "bg/board/rules.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "common/datetime.h"
#include "common/fstring.h"

namespace {

constexpr unsigned char kEncodedStar = 0xA3;

// Longest texts the BOARD tag reads back whole.
constexpr size_t kMaxPointsText = 127;
constexpr size_t kMaxDominoesText = 63;

// A field can be absent in two ways, as a null pointer or as the placeholder word, and callers
// leave the field out in both cases.
bool IsVoid(const char* text)
{
    return text == nullptr || std::strcmp(text, "<void>") == 0;
}

// Characters that may stand unquoted inside a tag: printable, no blank, no markup.
bool IsPlainWord(const char* text)
{
    if (!text || !*text)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p <= ' ' || *p >= 127 || *p == '"' || *p == '<' || *p == '>' || *p == '&')
            return false;
    }
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "00W2,05B5,...": two-digit index below 28, the colour letter, a count of 1 to 15.
bool IsPointsText(const char* text)
{
    if (!IsPlainWord(text) || std::strlen(text) > kMaxPointsText)
        return false;
    const char* p = text;
    for (;;) {
        // The tests run from left to right and stop at the first failure, so a text that ends
        // early is refused at its terminator and nothing behind it is read.
        if (!IsDigit(p[0]) || !IsDigit(p[1]) || (p[2] != 'B' && p[2] != 'W') || !IsDigit(p[3]))
            return false;
        // For "05B15" the index is 0 * 10 + 5 = 5 and the count goes from 1 to 1 * 10 + 5 = 15. In
        // "05B155" the third digit is neither a comma nor the end, so the text is refused.
        const int index = (p[0] - '0') * 10 + (p[1] - '0');
        int count = p[3] - '0';
        p += 4;
        if (IsDigit(*p)) {
            count = count * 10 + (*p - '0');
            ++p;
        }
        if (index >= kPointCount || count < 1 || count > 15)
            return false;
        if (*p == 0)
            return true;
        if (*p != ',')
            return false;
        // Another entry must follow a comma: after a trailing one the next pass meets the
        // terminator and refuses the text.
        ++p;
    }
}

} // namespace

std::string EscapeHtml(const char* text)
{
    if (text == nullptr)
        return "<void>";
    if (*text == 0)
        return "<null>";
    std::string out;
    out.reserve(std::strlen(text));
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += *p;
        }
    }
    return out;
}

void AppendEscaped(FString& target, const char* text)
{
    target.Append(EscapeHtml(text));
}

bool IsLinkablePath(const char* path)
{
    if (!path)
        return false;
    // The bytes must be read as unsigned. As signed characters those from 0x80 up would be
    // negative, so they would pass for control characters and could not equal kEncodedStar.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
        if (*p < ' ' || *p == 127 || *p == '"' || *p == '>' || *p == kEncodedStar)
            return false;
    }
    return true;
}

bool IsDrawablePosition(const char* points, const char* dice, const char* cube, const char* dominoes)
{
    if (!IsPointsText(points))
        return false;
    // This board and the readers below serve only as parsers. What they read is dropped, and the
    // caller writes the original strings.
    Board board(BoardLogical);
    if (!board.SetFromStrings(points, nullptr, nullptr, nullptr))
        return false;
    if (!IsVoid(dice)) {
        Dice reader;
        if (!IsPlainWord(dice) || std::strlen(dice) != 5 || !reader.FromString(dice))
            return false;
    }
    if (!IsVoid(cube)) {
        Cube reader;
        if (!IsPlainWord(cube) || std::strlen(cube) != 2 || !reader.FromString(cube))
            return false;
    }
    if (!IsVoid(dominoes)) {
        Dominoes reader;
        if (!IsPlainWord(dominoes) || std::strlen(dominoes) > kMaxDominoesText ||
            !reader.Read(dominoes, false))
            return false;
    }
    return true;
}

namespace {

// Title, centred heading and the rule under it, shared by both pages.
void WriteTitle(HTMLPageWriter& creator, const char* player1, const char* player2)
{
    // The names are escaped before they are joined, and the result serves both the head and the
    // heading. Escaping it once more would show the entities as text.
    const std::string title = EscapeHtml(player1) + " vs " + EscapeHtml(player2);
    creator.AddHeadElement("TITLE", title.c_str(), true);
    creator.Body().Append("<CENTER>");
    creator.AddHeading(title.c_str(), 1);
    creator.Body().Append("</CENTER>");
    creator.AddRule();
}

// One game link of a match page; a path that cannot sit in a link gives the caption alone.
void WriteGameLink(HTMLPageWriter& creator, const char* fileName, int index, const char* caption)
{
    FString& body = creator.Body();
    if (IsLinkablePath(fileName)) {
        body.Append("<a href=\"?browsegame ").AppendEncoded(fileName);
        body.PushChar(' ').PushInt(index).Append("\">").Append(caption).Append("</a>");
    } else {
        body.Append(caption);
    }
    creator.AddTag("BR");
}

void AppendRollLine(FString& line, const BgGame& game, const BgBoard& record, int& mover)
{
    const char* const diceText = record.GetDiceString();
    // The length test also guarantees that diceText[4], which marks an opening roll below, is a
    // real character.
    if (IsVoid(diceText) || !IsPlainWord(diceText) || std::strlen(diceText) != 5)
        return;
    Dice dice;
    if (!dice.FromString(diceText) || !dice.HasMovesLeft())
        return;
    const std::string name1 = EscapeHtml(game.Player1Name());
    const std::string name2 = EscapeHtml(game.Player2Name());
    if (diceText[4] == 'C') {
        line.Append(name1).Append(" rolls ").PushInt(dice.Die1Value()).Append(", ");
        line.Append(name2).Append(" rolls ").PushInt(dice.Die2Value()).Append(". ");
        // This writes through to the caller's counter, so the turns after an opening roll follow
        // from its dice and not from the starting player set before the loop.
        mover = BgGame::StarterOfOpeningRoll(dice.Die1Value(), dice.Die2Value());
        line.Append(mover == 0 ? name1 : name2).Append(" starts");
    } else {
        // Only the parity counts, because the caller keeps adding one: 0, 2 and 4 mean player 1,
        // while 1, 3 and 5 mean player 2.
        line.Append(mover % 2 == 1 ? name2 : name1).Append(" rolls ");
        line.PushInt(dice.Die1Value()).PushChar(',').PushInt(dice.Die2Value());
    }
    line.PushChar('.');
    if (!IsVoid(record.GetMoveText())) {
        line.PushChar(' ');
        AppendEscaped(line, record.GetMoveText());
    }
    line.Append("<br>");
}

void AppendBoardTag(FString& line, const BgBoard& record)
{
    const char* const points = record.GetPointsString();
    const char* const dice = record.GetDiceString();
    const char* const cube = record.GetCubeString();
    const char* const dominoes = record.GetDominoesString();
    // One unreadable field drops the whole picture; the roll text already in the line stays.
    if (!IsDrawablePosition(points, dice, cube, dominoes))
        return;
    line.Append("<board width=33% height=25% points=").Append(points);
    if (!IsVoid(dice))
        line.Append(" dice=").Append(dice);
    if (!IsVoid(cube))
        line.Append(" cube=").Append(cube);
    if (!IsVoid(dominoes))
        line.Append(" dominoes=").Append(dominoes);
    line.PushChar('>');
}

} // namespace

void WriteHtml(const BgMatch& match, HTMLPageWriter& creator)
{
    WriteTitle(creator, match.Player1Name(), match.Player2Name());
    for (int i = 0; i < match.GameCount(); ++i) {
        FString caption;
        caption.Append("Game ").PushInt(i + 1);
        WriteGameLink(creator, match.FileName(), i, caption.GetText());
    }
    // Index -1 stands for the game in progress; finished games are linked by their index from 0,
    // one less than the number in the caption.
    if (match.HasGameInProgress())
        WriteGameLink(creator, match.FileName(), -1, "Current Game");
    creator.AddRule();
}

void WriteHtml(const BgGame& game, HTMLPageWriter& creator, int percent)
{
    WriteTitle(creator, game.Player1Name(), game.Player2Name());
    FString& body = creator.Body();

    FString line;
    if (game.GetVenue()) {
        line.Append("Venue: ");
        AppendEscaped(line, game.GetVenue());
    }
    if (game.HasStartTime()) {
        if (line.length > 0)
            line.Append(", ");
        line.Append(" Date: ").Append(DateTime(game.StartTime()).AsString(false));
    }
    body.Append(line.GetText());
    creator.AddTag("BR");

    if (game.GetRulesString()) {
        BackgammonRules rules;
        rules.SetRulesString(game.GetRulesString(), false);
        body.Append("Playing a ");
        AppendEscaped(body, rules.Describe());
        creator.AddTag("BR");
    }
    creator.AddRule();

    const int count = game.RecordCount();
    int shown = count;
    // The division rounds down: 50 percent of 7 records is 350 / 100 = 3. Apart from -1, values of
    // 0 or less show no record and values from 100 up show them all.
    if (percent != -1)
        shown = percent <= 0 ? 0 : percent >= 100 ? count : percent * count / 100;
    int mover = game.StartingPlayer() == 1 ? 1 : 0;
    for (int i = 0; i < shown; ++i) {
        line.Clear();
        body.Append(line.GetText());
        creator.AddTag("BR");
        const BgBoard* const record = game.GetRecord(i);
        if (!record) {
            line.Append("...event...");
            AppendEscaped(line, game.EventTextAt(i).c_str());
        } else if (record->IsEvent()) {
            AppendEscaped(line, game.EventTextAt(i).c_str());
        } else {
            AppendRollLine(line, game, *record, mover);
            AppendBoardTag(line, *record);
            // The turn passes even when no roll line could be written. Events do not come here, so
            // a cube action leaves the same player to roll.
            ++mover;
            if (!IsVoid(record->GetAnnotation()))
                AppendEscaped(line, record->GetAnnotation());
        }
        body.Append(line.GetText());
        creator.AddTag("BR");
    }
    creator.AddRule();
}
