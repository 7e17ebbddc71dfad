// The import of text match files (*.mat) into match and game records.
#include "bg/records/matimport.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

#include "bg/board/board.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "bg/records/matplays.h"
#include "bg/records/records_chunks.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace {

// The parameter has to be unsigned: as signed characters, the bytes from 0x80 up would compare
// below '!' and split names at their accented letters.
bool IsSeparator(unsigned char c)
{
    // Control characters, the blank and the comma; bytes from 0x80 up belong to names.
    return c < '!' || c == ',';
}

using mat::Is;
using mat::IsNumber;

// Tab stops stand at each multiple of 8: a tab in column 3 leads to 8, and one in column 8 leads
// to 16.
int NextColumn(int column, char c)
{
    return c == '\t' ? (column / 8 + 1) * 8 : column + 1;
}

// Well-formed UTF-8; beyondAscii tells whether it holds more than ASCII.
bool IsUtf8Text(const std::string& text, bool& beyondAscii)
{
    beyondAscii = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length. For 0xC3, c >> 5 is 6, so two bytes; a
        // continuation byte such as 0xA9 matches no case and gives 0.
        const int length = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 0;
        // 0xC0 and 0xC1 would encode plain ASCII in two bytes, which UTF-8 forbids. The last test
        // refuses a sequence cut off by the end of the text before its bytes are read.
        if (length == 0 || (length == 2 && c < 0xC2) || i + size_t(length) > text.size())
            return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + size_t(k)]) & 0xC0) != 0x80)
                return false;
        beyondAscii = beyondAscii || length > 1;
        i += size_t(length);
    }
    return true;
}

// Strips blanks only, not tabs. Header text comes from LineText, which has already turned tabs
// into blanks.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A rating after the last comma ("Bob,1755" or "Bob, 1755.3") is not part of the name.
std::string WithoutRating(const std::string& name)
{
    const size_t comma = name.rfind(',');
    if (comma == std::string::npos)
        return name;
    const std::string rating = Trimmed(name.substr(comma + 1));
    const size_t dot = rating.find('.');
    const std::string whole = dot == std::string::npos ? rating : rating.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "0" : rating.substr(dot + 1);
    // "Bob, 1755.3" splits into 1755 and 3 and becomes "Bob", and "1755." with nothing after the
    // dot counts too. In "Smith, John" the part after the comma is no number, so the name stays
    // whole.
    if (!IsNumber(whole) || !(fraction.empty() || IsNumber(fraction)))
        return name;
    return Trimmed(name.substr(0, comma));
}

// The ':' of "name : score", with a blank on each side, from start on.
size_t FindScoreColon(const std::string& text, size_t start)
{
    // Starting one past start and stopping one before the end keeps both neighbours inside the
    // text.
    for (size_t i = start + 1; i + 1 < text.size(); ++i)
        if (text[i] == ':' && text[i - 1] == ' ' && text[i + 1] == ' ')
            return i;
    return std::string::npos;
}

// " Ann Lee : 0     Bob,1755 : 0": each name is the text before its " : ", the score
// follows. secondColumn is where the second name starts in the text.
bool ParseHeaderLine(const std::string& text, std::string& name1, std::string& name2, size_t& secondColumn)
{
    // Reads the digits after a colon and leaves end just behind them; false means that no digit
    // follows.
    const auto score = [&text](size_t colon, size_t& end) {
        size_t i = colon + 1;
        while (i < text.size() && text[i] == ' ')
            ++i;
        const size_t digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        end = i;
        return i > digits;
    };
    // In " Ann Lee : 0     Bob,1755 : 0" the first colon is at 9 and its score ends at 12. The
    // second name starts at 17 and its colon is at 26, so the names are "Ann Lee" and, without the
    // rating, "Bob".
    const size_t first = FindScoreColon(text, 0);
    size_t end = 0;
    if (first == std::string::npos || !score(first, end))
        return false;
    secondColumn = text.find_first_not_of(' ', end);
    const size_t second =
        secondColumn == std::string::npos ? std::string::npos : FindScoreColon(text, secondColumn);
    // Anything but blanks after the second score means that this is not the one-line form, and the
    // caller falls back to reading single tokens.
    if (second == std::string::npos || !score(second, end) || !Trimmed(text.substr(end)).empty())
        return false;
    name1 = WithoutRating(Trimmed(text.substr(0, first)));
    name2 = WithoutRating(Trimmed(text.substr(secondColumn, second - secondColumn)));
    return !name1.empty() && !name2.empty();
}

// "12)" numbers the moves; a move such as "8/5(2)" holds a ')' too.
bool IsMoveNumber(const std::string& text)
{
    return text.find(')') != std::string::npos && text.find('/') == std::string::npos;
}

bool IsMove(const std::string& text)
{
    return text.find('/') != std::string::npos;
}

// "52:": two dice and one more character.
bool IsRoll(const std::string& text)
{
    return text.size() == 3 && text[0] >= '1' && text[0] <= '6' && text[1] >= '1' && text[1] <= '6';
}

bool IsResultWord(const std::string& text)
{
    return Is(text, "wins") || Is(text, "losses");
}

bool IsCannotMove(const std::string& text)
{
    return Is(text, "cannot") || Is(text, "can't") || Is(text, "cant");
}

} // namespace

// One game of a text match file, read into a game record on a scratch board that
// follows the play.
class MatGameReader
{
public:
    // Keeps references only, so the game and the tokens must outlive the reader. A reader serves
    // one game, as ended and damage are not reset.
    MatGameReader(BgGame& game, MatTokens& tokens) : game(game), tokens(tokens) {}

    bool Read(std::string& damage);

private:
    using Token = MatTokens::Token;
    // Decides what Finish adds: a pass gets only its event, the other two get a final position
    // first.
    enum How
    {
        PlayedOut,
        Passed,
        Resigned,
    };

    bool ReadHeader(const Token& gameWord);
    void ReadRoll(const Token& roll);
    void ReadDouble(const Token& item);
    void ReadResult(const Token& item, int roller);
    // Further words of the same result, as when both columns tell it.
    void FollowingResults(int32_t points);
    // The side that has borne off every checker, or -1.
    int PlayedOutBy() const;
    void FinishPlayedOut(int winner, const std::string& text);
    bool ReadPoints(const Token& word, int32_t& points, std::string& text);
    void Finish(int winner, int32_t points, How how, const std::string& text);
    void AddEvent(int32_t type, int player, int32_t value);
    bool NextItem(Token& item);
    bool PeekItem(Token& item);
    // The player whose column the token stands in.
    int ColumnPlayer(const Token& token) const { return token.column < splitColumn ? 0 : 1; }
    void Fail(const Token& at, const std::string& why);
    void Fail(int line, const std::string& why);

    BgGame& game;
    MatTokens& tokens;
    // The position after the last accepted play. It is null until the header has been read, and a
    // play replaces the whole board.
    std::unique_ptr<Board> board;
    std::string names[2];
    std::string number;
    // Tokens that start left of this column belong to player 1, the others to player 2. The header
    // sets it.
    int splitColumn = 20;
    // The side to roll next, or -1 before the first roll, when the column has to tell the side.
    int mover = -1;
    // The cube as last accepted. A double that is passed does not change it.
    int32_t cubeValue = 1;
    int unplayedRoll = -1; // the roller, while the next item may speak of that roll
    // Stops the reading without an error: after a result, but also when the file breaks off at a
    // double or the game holds only a header.
    bool ended = false;
    std::string damage;
};

// The return value tells only whether a game header was there. A game that began but could not be
// read also gives true, with the reason in why, so callers must look at both.
bool MatGameReader::Read(std::string& why)
{
    why.clear();
    Token token;
    if (!tokens.Next(token))
        return false;
    if (!Is(token.text, "Game")) {
        // The word goes back so that ImportInto can name it as the place where the games stop.
        tokens.PutBack(token);
        return false;
    }
    if (ReadHeader(token)) {
        board = std::make_unique<Board>(BoardLogical);
        board->SetStartPosition();
        Token item;
        while (!ended && damage.empty() && NextItem(item)) {
            // The roller is valid for just one item, the one directly after the unplayed roll, so
            // it is taken and cleared before that item is handled.
            const int roller = unplayedRoll;
            unplayedRoll = -1;
            if (PlayedOutBy() >= 0 && !IsResultWord(item.text)) {
                // The last checker is off and the file goes on without the result.
                tokens.PutBack(item);
                FinishPlayedOut(PlayedOutBy(), std::string());
                break;
            }
            if (IsRoll(item.text))
                ReadRoll(item);
            else if (IsResultWord(item.text))
                ReadResult(item, roller);
            else if (Is(item.text, "doubles"))
                ReadDouble(item);
            else if (Is(item.text, "game") && game.RecordCount() == 0) {
                // Only the header: the game has not begun.
                tokens.PutBack(item);
                // No position and no event has been added, and ImportInto recognises such a game
                // by its record count of 0.
                ended = true;
            } else if (Is(item.text, "game"))
                Fail(item, "the game has no result before the next one begins");
            else
                Fail(item, "\"" + item.text + "\" is no roll, play, cube action or result");
        }
        // The file may end right after the last checker is borne off; the result then comes from
        // the board and the cube.
        if (!ended && damage.empty() && PlayedOutBy() >= 0)
            FinishPlayedOut(PlayedOutBy(), std::string());
    }
    why = damage;
    return true;
}

bool MatGameReader::ReadHeader(const Token& gameWord)
{
    Token numberToken;
    Token first;
    // The first name is only peeked at, because both header forms below start from it.
    if (!tokens.Next(numberToken) || !tokens.Peek(first)) {
        Fail(gameWord, "the game header is cut short");
        return false;
    }
    number = IsNumber(numberToken.text) ? numberToken.text : std::to_string(game.GameNumber());
    size_t second = 0;
    // The header is read from the raw line, since the tokens are split at blanks and commas and
    // would break up "Ann Lee" or "Bob,1755".
    if (ParseHeaderLine(tokens.LineText(first.line, first.column), names[0], names[1], second)) {
        tokens.SkipLine(first.line);
        // Halfway between the two names. The second offset counts from the first name, so with
        // columns 1 and 17 it is 16, and (2 * 1 + 16) / 2 = 9.
        splitColumn = (2 * first.column + int(second)) / 2;
    } else {
        // The plain form: name, separator, score, twice.
        Token header[6];
        for (Token& part : header)
            if (!tokens.Next(part)) {
                Fail(gameWord, "the game header is cut short");
                return false;
            }
        names[0] = header[0].text;
        names[1] = header[3].text;
        splitColumn = (header[0].column + header[3].column) / 2;
    }
    // A split this far left would put nearly everything into the right column, so the default
    // takes over.
    if (splitColumn < 8)
        splitColumn = 20;
    // Done before the names are stored, because the event and move texts are later built from the
    // same strings.
    if (tokens.IsUtf8())
        for (std::string& name : names)
            name = platform::Utf8ToCp1252(name);
    game.SetPlayer1Name(names[0].c_str());
    game.SetPlayer2Name(names[1].c_str());
    return true;
}

void MatGameReader::ReadRoll(const Token& roll)
{
    int die1 = roll.text[0] - '0';
    int die2 = roll.text[1] - '0';
    const bool opening = mover == -1;
    if (opening) {
        // The left column is player 1's: right after the move number, or far to the left.
        mover = roll.skipped <= 1 ? 0 : ColumnPlayer(roll);
        if (mover == 0)
            std::swap(die1, die2);
    }
    board->GetDice().SetDice(die1, die2);
    // The record holds the position before the play, together with the roll. The position after
    // the play appears in the next record.
    game.AddPosition(*board, nullptr, false);
    // The column tells who started; the dice order need not.
    if (opening)
        game.SetStartingPlayer(mover);
    const PlayerId side = mover;
    const std::string what = names[mover] + "'s roll " + roll.text.substr(0, 2);

    std::vector<Token> moves;
    Token next;
    // A play may be spread over several tokens: "8/5 6/5" arrives as two, and the run ends at the
    // first token without a slash.
    while (tokens.Peek(next) && IsMove(next.text)) {
        tokens.Next(next);
        moves.push_back(next);
    }
    if (!moves.empty()) {
        std::vector<std::string> texts;
        std::string play;
        for (const Token& move : moves) {
            // The text is added before the play is checked, so a game with an illegal play still
            // shows it in its last record.
            game.AppendMoveText((names[mover] + " moves " + move.text).c_str());
            texts.push_back(move.text);
            play += (play.empty() ? "" : " ") + move.text;
        }
        // The play is tried on a result board of its own. A null result means that it does not fit
        // the roll, and the current board stays as it was.
        std::unique_ptr<Board> after = PlayMoveTokens(*board, side, texts);
        if (!after) {
            Fail(moves.front(),
                 names[mover] + " cannot play \"" + play + "\" with " + roll.text.substr(0, 2));
            return;
        }
        board = std::move(after);
    } else if (tokens.Peek(next) && IsCannotMove(next.text)) {
        tokens.Next(next);
        Token word;
        if (tokens.Peek(word) && (Is(word.text, "move") || Is(word.text, "move.")))
            tokens.Next(word);
        // The claim is checked against the board; if a legal move exists, the file contradicts
        // itself and the game counts as damaged.
        if (board->CanMoveAny(side, side)) {
            Fail(next,
                 names[mover] + " can play " + roll.text.substr(0, 2) + ", which the file says cannot move");
            return;
        }
        game.GetRecord(game.RecordCount() - 1)->SetMoveText("Can't move.");
    } else if (!board->CanMoveAny(side, side)) {
        game.GetRecord(game.RecordCount() - 1)->SetMoveText("Can't move.");
    } else if (PeekItem(next) && IsResultWord(next.text)) {
        // The only play, when it bears off the last checker, was left out; else the
        // game ended after the roll, before it was played.
        std::unique_ptr<Board> after = OnlyLegalPlay(*board, side);
        if (after && after->CheckersInPlay(side) == 0)
            board = std::move(after);
        else
            unplayedRoll = mover;
    } else if (tokens.AtEnd()) {
        // The file stops with the roll: the game is still going on.
    } else if (std::unique_ptr<Board> after = OnlyLegalPlay(*board, side)) {
        // A forced play may be left out of the file. The tests for a result and for the end of the
        // file come first, so that a roll which was never played is not played here.
        board = std::move(after);
    } else {
        Fail(roll, "no play is given for " + what + ", and more than one is legal");
        return;
    }
    // The turn passes also when the side could not move or left the roll unplayed. The error paths
    // return before this.
    mover = 1 - mover;
}

void MatGameReader::ReadDouble(const Token& item)
{
    // ReadRoll has already passed the turn on, so mover is the side about to roll, which is the
    // one that may double. Before the first roll only the column can tell.
    const int doubler = mover >= 0 ? mover : ColumnPlayer(item);
    Token value;
    bool given = tokens.Next(value);
    // The arrow is optional: both "Doubles => 2" and "Doubles 2" are read.
    if (given && value.text == "=>")
        given = tokens.Next(value);
    if (!given || !IsNumber(value.text) || std::atoi(value.text.c_str()) < 2) {
        Fail(item, "the cube value of the double is missing");
        return;
    }
    const int32_t cube = std::atoi(value.text.c_str());
    Token answer;
    if (!NextItem(answer)) {
        // The file stops while the double waits for an answer.
        ended = true;
        return;
    }
    if (Is(answer.text, "takes")) {
        // The event stores half of the new value: a double to 4 is recorded with 4 >> 1 = 2. The
        // turn does not pass, as the doubler has yet to roll.
        AddEvent(CubeDoubled, doubler, cube >> 1);
        cubeValue = cube;
        return;
    }
    if (Is(answer.text, "beavers")) {
        AddEvent(CubeDoubled, doubler, cube >> 1);
        // Without a value of its own the beaver is twice the double: after a double to 2 the cube
        // stands at 4, and the event stores 2.
        int32_t beavered = 2 * cube;
        const size_t mark = tokens.Mark();
        Token arrow;
        Token raised;
        if (tokens.Next(arrow) && arrow.text == "=>" && tokens.Next(raised) && IsNumber(raised.text))
            beavered = std::atoi(raised.text.c_str());
        else
            tokens.Rewind(mark);
        AddEvent(CubeBeavered, 1 - doubler, beavered >> 1);
        cubeValue = beavered;
        // The doubler may say that the beaver is taken.
        const size_t taken = tokens.Mark();
        Token takes;
        // If the next item is something else, it is given back together with any move number that
        // NextItem skipped.
        if (!NextItem(takes) || !Is(takes.text, "takes"))
            tokens.Rewind(taken);
        return;
    }
    // Any other answer passes the cube: the result that follows gives the points, else
    // the doubler wins what the cube was worth.
    const size_t mark = tokens.Mark();
    Token result;
    // Passing a double to 4 costs 4 >> 1 = 2 points, unless a result follows and names the points
    // itself.
    int32_t points = cube >> 1;
    if (NextItem(result) && IsResultWord(result.text)) {
        std::string text;
        if (!ReadPoints(result, points, text))
            return;
    } else if (Is(answer.text, "drops")) {
        // The item after the drop is no result and belongs to what follows, so it is given back.
        tokens.Rewind(mark);
    } else {
        Fail(answer, "\"" + answer.text + "\" is no answer to the double");
        return;
    }
    // The doubler wins whatever the result word or its column says; only the points are taken from
    // it.
    Finish(doubler, points, Passed, std::string());
    FollowingResults(points);
}

void MatGameReader::ReadResult(const Token& item, int roller)
{
    int32_t points = 0;
    std::string text;
    if (!ReadPoints(item, points, text))
        return;
    // When one side has no checkers left, the board names the winner, and neither the word nor its
    // column is consulted.
    int winner = PlayedOutBy();
    const bool playedOut = winner != -1;
    if (!playedOut) {
        // A resignation: the word speaks of the player in whose column it stands, or of
        // the roller when it follows the roll directly.
        const int subject = roller >= 0 ? roller : ColumnPlayer(item);
        // If player 1 rolls and "Losses" follows directly, the subject is 0 and the winner is 1,
        // whichever column the word stands in.
        winner = Is(item.text, "wins") ? subject : 1 - subject;
    }
    Finish(winner, points, playedOut ? PlayedOut : Resigned, text);
    FollowingResults(points);
}

void MatGameReader::FollowingResults(int32_t points)
{
    // "Losses 1 point   Wins 1 point"
    std::string text;
    for (;;) {
        const size_t mark = tokens.Mark();
        Token again;
        if (!NextItem(again) || !IsResultWord(again.text)) {
            tokens.Rewind(mark);
            return;
        }
        int32_t same = 0;
        if (!ReadPoints(again, same, text))
            return;
        // Only the points are compared, since one column may say "Wins" where the other says
        // "Losses".
        if (same != points) {
            Fail(again, "the result disagrees with the one before it");
            return;
        }
    }
}

bool MatGameReader::ReadPoints(const Token& word, int32_t& points, std::string& text)
{
    Token count;
    if (!tokens.Next(count) || !IsNumber(count.text)) {
        Fail(word, "the points of the result are missing");
        return false;
    }
    points = std::atoi(count.text.c_str());
    text = word.text + " " + count.text;
    Token unit;
    if (tokens.Peek(unit) && (Is(unit.text, "point") || Is(unit.text, "points"))) {
        tokens.Next(unit);
        text += " " + unit.text;
    }
    // The three words "and the match" are taken together or not at all; a partial match is rewound
    // so that its tokens are read as the next items.
    const size_t mark = tokens.Mark();
    Token a;
    Token b;
    Token c;
    if (tokens.Next(a) && Is(a.text, "and") && tokens.Next(b) && Is(b.text, "the") && tokens.Next(c) &&
        Is(c.text, "match"))
        text += " " + a.text + " " + b.text + " " + c.text;
    else
        tokens.Rewind(mark);
    return true;
}

// Needs the board, so it may be called only once the header has been read.
int MatGameReader::PlayedOutBy() const
{
    for (const PlayerId side : {0, 1})
        if (board->CheckersInPlay(side) == 0)
            return side;
    return -1;
}

void MatGameReader::FinishPlayedOut(int winner, const std::string& text)
{
    // A single game, a gammon or a backgammon, times the cube.
    const int loser = 1 - winner;
    // With the cube at 2 and a result kind of 1 this gives 2 * (1 + 1) = 4 points.
    Finish(winner, cubeValue * (1 + board->ResultKind(loser, loser)), PlayedOut, text);
}

void MatGameReader::Finish(int winner, int32_t points, How how, const std::string& text)
{
    const int loser = 1 - winner;
    // A pass ends the game before any further roll, so there is no new position to record.
    if (how != Passed) {
        // The final position, without a roll.
        board->GetDice().SetDice(-1, -1);
        game.AddPosition(*board, nullptr, false);
        if (!text.empty())
            game.GetRecord(game.RecordCount() - 1)->SetMoveText(text.c_str());
    }
    switch (how) {
    case PlayedOut:
        // Adds the result kind to the first event type, so the types for the three kinds of win
        // have to stay consecutive and in that order.
        AddEvent(GameWonSingle + board->ResultKind(loser, loser), winner, points);
        break;
    case Passed:
        AddEvent(CubePassed, winner, points);
        break;
    case Resigned:
        // This event names the loser, who resigned, while the other two name the winner.
        AddEvent(GameResigned, loser, points);
        break;
    }
    // The result counts players from 1, the reader from 0. ImportInto adds up the match score by
    // comparing with 1 and 2.
    game.result = BgGame::Result{winner + 1, points, how == Resigned};
    ended = true;
}

void MatGameReader::AddEvent(int32_t type, int player, int32_t value)
{
    // Each event is both appended and counted, so an event appended elsewhere without this step
    // would leave eventCount too low.
    game.Append(BgBoard::ForEventByName(type, names[player].c_str(), value));
    ++game.eventCount;
}

// On false the tokens may already have moved past some move numbers; a caller that needs the old
// place has to take a mark first.
bool MatGameReader::NextItem(Token& item)
{
    if (!tokens.Next(item))
        return false;
    while (IsMoveNumber(item.text))
        if (!tokens.Next(item))
            return false;
    return true;
}

bool MatGameReader::PeekItem(Token& item)
{
    const size_t mark = tokens.Mark();
    const bool found = NextItem(item);
    tokens.Rewind(mark);
    return found;
}

void MatGameReader::Fail(const Token& at, const std::string& why)
{
    Fail(at.line, why);
}

void MatGameReader::Fail(int line, const std::string& why)
{
    // Only the first fault is kept, because later ones may merely follow from it. The number comes
    // from the header when there is one, else from the record.
    if (damage.empty())
        damage = "game " + (number.empty() ? std::to_string(game.GameNumber()) : number) + " at line " +
                 std::to_string(line) + ": " + why;
}

bool MatTokens::Open(const char* fileName)
{
    std::string bytes;
    if (!fileName || !platform::ReadFile(fileName, bytes))
        return false;
    SetText(bytes);
    return true;
}

// Splits the text in a single pass. Each token keeps its line, its column and the number of
// separators before it, since the meaning of a word can depend on where it stands. Old tokens and
// the read position are dropped.
void MatTokens::SetText(const std::string& value)
{
    text = value;
    tokens.clear();
    lineStarts.assign(1, 0);
    position = 0;
    bool beyondAscii = false;
    // Plain ASCII leaves this false, because its names need no conversion.
    utf8 = IsUtf8Text(text, beyondAscii) && beyondAscii;
    int skipped = 0;
    int column = 0;
    size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        // A line whose first character after blanks and tabs is ';' is a comment. The index jumps
        // to its line end, which the code below then handles as usual, so line numbers stay right.
        if (lineStart) {
            size_t j = i;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t'))
                ++j;
            if (j < text.size() && text[j] == ';') {
                while (j < text.size() && text[j] != '\n' && text[j] != '\r')
                    ++j;
                i = j;
            }
            lineStart = false;
        }
        if (i >= text.size())
            break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') {
            ++skipped;
            ++i;
            // CR LF is one line end; a lone CR ends a line too.
            if (c == '\r' && i < text.size() && text[i] == '\n') {
                ++skipped;
                ++i;
            }
            lineStarts.push_back(i);
            column = 0;
            lineStart = true;
            continue;
        }
        if (IsSeparator(c)) {
            // ReadRoll relies on this count: in "1) 52:" one blank precedes the roll, so skipped
            // is 1 and the roll belongs to the left column.
            ++skipped;
            column = NextColumn(column, text[i]);
            ++i;
            continue;
        }
        Token token;
        token.skipped = skipped;
        token.line = int(lineStarts.size());
        token.column = column;
        while (i < text.size() && !IsSeparator(static_cast<unsigned char>(text[i]))) {
            column = NextColumn(column, text[i]);
            token.text += text[i++];
        }
        tokens.push_back(std::move(token));
        skipped = 0;
    }
}

bool MatTokens::Next(Token& token)
{
    if (position >= tokens.size())
        return false;
    token = tokens[position++];
    return true;
}

bool MatTokens::Peek(Token& token) const
{
    if (position >= tokens.size())
        return false;
    token = tokens[position];
    return true;
}

// Steps back only if the token read last has the same text, so it undoes the latest read and
// otherwise does nothing.
void MatTokens::PutBack(const Token& token)
{
    if (position > 0 && tokens[position - 1].text == token.text)
        --position;
}

bool MatTokens::AtEnd() const
{
    return position >= tokens.size();
}

void MatTokens::SkipLine(int line)
{
    while (position < tokens.size() && tokens[position].line == line)
        ++position;
}

// Gives a line as it stands in the file, commas and blanks included, with tabs widened so that
// offsets in the result match token columns. Lines count from 1; an unknown line gives an empty
// text.
std::string MatTokens::LineText(int line, int column) const
{
    if (line < 1 || size_t(line) > lineStarts.size())
        return std::string();
    std::string result;
    int at = 0;
    for (size_t i = lineStarts[size_t(line - 1)]; i < text.size() && text[i] != '\n' && text[i] != '\r';
         ++i) {
        const int next = NextColumn(at, text[i]);
        // A tab is written out blank by blank: one that spans columns 3 to 7 adds three blanks
        // when the text is wanted from column 5.
        for (int k = at; k < next; ++k)
            if (k >= column)
                result += text[i] == '\t' ? ' ' : text[i];
        at = next;
    }
    return result;
}

bool BgGame::ImportMat(MatTokens& tokens, std::string& damage)
{
    return MatGameReader(*this, tokens).Read(damage);
}

// False has two meanings, told apart by damaged: if it is false the file was unreadable or lacks
// the match header; if it is true the games before the fault have been added.
bool BgMatch::ImportInto(const char* name, bool& damaged)
{
    damaged = false;
    MatTokens tokens;
    if (!tokens.Open(name)) {
        lastError = "The match file cannot be read.";
        return false;
    }
    bool failed = false;
    MatTokens::Token token;
    if (!tokens.Next(token) || !IsNumber(token.text))
        failed = true;
    else
        matchLength = std::atoi(token.text.c_str());
    MatTokens::Token point;
    MatTokens::Token match;
    if (!tokens.Next(point) || !tokens.Next(match) || !records::EqualsNoCase(point.text.c_str(), "point") ||
        !records::EqualsNoCase(match.text.c_str(), "match"))
        failed = true;

    // The score is added up from the game results; the scores in the game headers are not used.
    player1Points = 0;
    player2Points = 0;
    std::string damage;
    bool named = false;
    for (int number = 1;; ++number) {
        auto game = std::make_unique<BgGame>(repository, number);
        const bool found = game->ImportMat(tokens, damage);
        // The first header names the players, even of a game that cannot be read.
        if (!named && game->HasOwnNames()) {
            player1Name = game->Player1Name();
            player2Name = game->Player2Name();
            named = true;
        }
        // A damaged game is not added to the match; its record is released when the loop ends.
        if (!found || !damage.empty())
            break;
        // A game that has only its header has not begun.
        if (game->RecordCount() == 0)
            continue;
        const BgGame::Result& result = game->GetResult();
        if (result.winner == 1)
            player1Points += result.points;
        else if (result.winner == 2)
            player2Points += result.points;
        AddGame(std::move(game));
    }
    if (failed) {
        lastError = "This is not a text match file.";
        return false;
    }
    if (!damage.empty())
        lastError = "The match file is damaged in " + damage + ".";
    else if (tokens.Peek(token))
        lastError = "The match file is damaged at line " + std::to_string(token.line) + ": \"" + token.text +
                    "\" does not begin a game.";
    else
        return true;
    damaged = true;
    return false;
}
