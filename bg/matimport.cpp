// The import of text match files (*.mat) into match and game records.
#include "bg/matimport.h"

#include <cctype>
#include <cstdlib>

#include "bg/bggame.h"
#include "bg/bgmatch.h"
#include "bg/board.h"
#include "bg/records_chunks.h"
#include "platform/files.h"

namespace {

// Takes an unsigned char on purpose: as a signed char, a byte from 0x80 up would be negative and
// pass for a control character.
bool IsSeparator(unsigned char c)
{
    // Control characters, the blank and the comma; bytes from 0x80 up belong to names.
    return c < '!' || c == ',';
}

// Digits only, so a sign is refused. At most nine of them, as 999999999 still fits a 32-bit int
// and the atoi calls that follow cannot overflow.
bool IsNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// One position of a step: "bar" is 25, "off" 0, else a distance 1-24.
bool StepPosition(const std::string& text, int& position)
{
    if (records::EqualsNoCase(text.c_str(), "bar")) {
        position = 25;
        return true;
    }
    if (records::EqualsNoCase(text.c_str(), "off")) {
        position = 0;
        return true;
    }
    if (!IsNumber(text))
        return false;
    position = std::atoi(text.c_str());
    // The plain numbers 0 and 25 pass as well, meaning the same as "off" and "bar".
    return position >= 0 && position <= 25;
}

// Plays a move token such as "24/18*/13", "bar/22", "6/off" or "8/5(2)": every step it
// names, in turn. False when the token is no move or a step is refused.
bool PlayMoveToken(Board& board, const std::string& token, bool sideFlag)
{
    std::string text;
    // The '*' marks are dropped, as the steps are made from the positions alone.
    for (const char c : token)
        if (c != '*')
            text += c;
    int repeat = 1;
    const size_t open = text.find('(');
    if (open != std::string::npos) {
        const size_t close = text.find(')', open);
        const std::string count =
            text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        // The count must close the token. In "8/5(2)" the brackets are at 3 and 5 of 6 characters,
        // which leaves "2"; "8/5(2" and "8/5(2)x" are refused.
        if (close == std::string::npos || close + 1 != text.size() || !IsNumber(count))
            return false;
        repeat = std::atoi(count.c_str());
        if (repeat < 1 || repeat > 4)
            return false;
        text.resize(open);
    }
    std::vector<int> positions;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        int position = 0;
        if (!StepPosition(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start),
                          position))
            return false;
        positions.push_back(position);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (positions.size() < 2)
        return false;
    // The whole path is played once per repeat: "24/18/13(2)" applies "24 18", "18 13", "24 18",
    // "18 13". Steps already applied stay on the board when a later one is refused.
    for (int r = 0; r < repeat; ++r)
        for (size_t i = 0; i + 1 < positions.size(); ++i) {
            const std::string step = std::to_string(positions[i]) + " " + std::to_string(positions[i + 1]);
            if (!board.ApplyMoveText(step.c_str(), sideFlag))
                return false;
        }
    return true;
}

} // namespace

bool MatTokens::Open(const char* fileName)
{
    std::string bytes;
    if (!fileName || !platform::ReadFile(fileName, bytes))
        return false;
    SetText(bytes);
    return true;
}

// Splits the text into tokens and notes with each how many separators, line breaks included, came
// before it. ImportMat needs that count to tell in which column the first roll stands.
void MatTokens::SetText(const std::string& text)
{
    tokens.clear();
    position = 0;
    int skipped = 0;
    size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        // A line whose first non-blank is ';' is a comment and is jumped up to its line break. On
        // other lines i stays put, so that the leading blanks are still counted as skipped.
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
            lineStart = true;
            continue;
        }
        if (IsSeparator(c)) {
            ++skipped;
            ++i;
            continue;
        }
        Token token;
        token.skipped = skipped;
        while (i < text.size() && !IsSeparator(static_cast<unsigned char>(text[i])))
            token.text += text[i++];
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

// Steps back only if the text equals that of the token last handed out; otherwise the position
// stays.
void MatTokens::PutBack(const Token& token)
{
    if (position > 0 && tokens[position - 1].text == token.text)
        --position;
}

bool MatTokens::AtEnd() const
{
    return position >= tokens.size();
}

// Reads one game. False with damaged unset means that no game starts here, and the token is put
// back; false with damaged set means a header cut short. A bad roll or move gives true with
// damaged set, so the caller has to look at damaged first.
bool BgGame::ImportMat(MatTokens& tokens, bool& damaged)
{
    damaged = false;
    MatTokens::Token token;
    if (!tokens.Next(token))
        return false;
    if (!records::EqualsNoCase(token.text.c_str(), "Game")) {
        tokens.PutBack(token);
        return false;
    }
    // After "Game" come seven tokens, as in "1 North : 0 South : 0"; the names are at 1 and 4.
    MatTokens::Token header[7];
    for (MatTokens::Token& part : header)
        if (!tokens.Next(part)) {
            damaged = true;
            return false;
        }
    SetPlayer1Name(header[1].text.c_str());
    SetPlayer2Name(header[4].text.c_str());
    const std::string names[2] = {header[1].text, header[4].text};

    Board board(BoardLogical);
    board.SetStartPosition();
    // -1 until the first roll, then 0 for player 1 and 1 for player 2.
    int mover = -1;

    // Steps over a move number such as "3)" and returns the token behind it.
    const auto nextItem = [&tokens](MatTokens::Token& item) {
        if (!tokens.Next(item))
            return false;
        if (item.text.find(')') != std::string::npos)
            return tokens.Next(item);
        return true;
    };
    const auto addPositionWithText = [&](const std::string& text) {
        AddPosition(board, nullptr, false);
        GetRecord(RecordCount() - 1)->SetMoveText(text.c_str());
    };

    MatTokens::Token item;
    while (nextItem(item)) {
        const std::string& word = item.text;
        // Three characters are taken for a roll such as "31:". A character that is no digit from 1
        // to 6 gives a value out of range and marks the game as damaged.
        if (word.size() == 3) {
            const int first = word[0] - '0';
            const int second = word[1] - '0';
            if (first < 1 || first > 6 || second < 1 || second > 6) {
                damaged = true;
                return true;
            }
            int die1 = first;
            int die2 = second;
            const bool opening = mover == -1;
            if (opening) {
                // In "1) 31:" one blank precedes the roll, so player 1 starts; a wider gap means
                // that the left column is empty and player 2 starts. For player 1 the opening
                // "31:" is set as 1 and 3.
                mover = item.skipped <= 1 ? 0 : 1;
                if (mover == 0)
                    std::swap(die1, die2);
            }
            board.GetDice().SetDice(die1, die2);
            // The position is recorded with its dice before the moves are played; their text is
            // then appended to that record.
            AddPosition(board, nullptr, false);
            // The column tells who started; the dice order need not.
            if (opening)
                startingPlayer = mover;
            const bool sideFlag = mover == 1;
            if (board.CanMoveAnyForSide(sideFlag)) {
                MatTokens::Token move;
                // Next has to come last in the condition: once the dice are used up or no move is
                // possible, it must not take a token, which would be the other player's roll.
                while (board.GetDice().HasMovesLeft() && board.CanMoveAnyForSide(sideFlag) &&
                       tokens.Next(move)) {
                    AppendMoveText((names[mover] + " moves " + move.text).c_str());
                    if (!PlayMoveToken(board, move.text, sideFlag)) {
                        damaged = true;
                        return true;
                    }
                }
            } else {
                GetRecord(RecordCount() - 1)->SetMoveText("Can't move.");
            }
            // The turn passes even when the player could not move. A double leaves mover alone, as
            // the doubler still has to roll.
            mover = 1 - mover;
        } else if (records::EqualsNoCase(word.c_str(), "wins")) {
            MatTokens::Token points;
            MatTokens::Token unit;
            std::string text = "Wins";
            if (tokens.Next(points))
                text += " " + points.text;
            if (tokens.Next(unit))
                text += " " + unit.text;
            addPositionWithText(text);
            break;
        } else if (records::EqualsNoCase(word.c_str(), "doubles")) {
            // A double before any roll counts as player 1's.
            const int doubler = mover < 0 ? 0 : mover;
            MatTokens::Token skip;
            MatTokens::Token value;
            // In "Doubles => 4" the arrow is skipped and 4 is the value.
            if (!tokens.Next(skip) || !tokens.Next(value)) {
                damaged = true;
                return true;
            }
            const int32_t cube = std::atoi(value.text.c_str());
            if (doubler == 1)
                tokens.Next(skip);
            MatTokens::Token answer;
            if (!nextItem(answer))
                break;
            // The event stores half the announced value: for 4 it is 2. Any answer other than
            // "takes" counts as a pass and ends the game.
            if (records::EqualsNoCase(answer.text.c_str(), "takes")) {
                Append(BgBoard::ForEventByName(CubeDoubled, names[doubler].c_str(), cube >> 1));
                ++eventCount;
            } else {
                // Behind the answer stand "Wins", the points and the unit; only the points are
                // used. If the tokens run out, the points are 0.
                MatTokens::Token wins;
                MatTokens::Token points;
                tokens.Next(wins);
                tokens.Next(points);
                tokens.Next(skip);
                Append(BgBoard::ForEventByName(CubePassed, names[doubler].c_str(),
                                               std::atoi(points.text.c_str())));
                ++eventCount;
                break;
            }
        } else {
            // An unknown word ends the game with a note in its last record, but does not mark it
            // as damaged.
            addPositionWithText("\"" + word + "\" event not recognized!");
            break;
        }
        if (tokens.AtEnd())
            break;
    }
    return true;
}

// Expects a heading such as "7 point match" and then reads games until none starts. A wrong
// heading is only noted at first, so damage in a game is reported ahead of it. Games added before
// a failure stay in the match.
bool BgMatch::ImportInto(const char* name)
{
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

    player1Points = 0;
    player2Points = 0;
    for (int number = 1;; ++number) {
        auto game = std::make_unique<BgGame>(repository, number);
        bool damaged = false;
        const bool found = game->ImportMat(tokens, damaged);
        // Tested before found, since ImportMat can set damaged with either result.
        if (damaged) {
            lastError = "The match file is damaged in game " + std::to_string(number) + ".";
            return false;
        }
        if (!found)
            break;
        // The first game names the players; this has to be read before the game is moved away.
        if (games.empty()) {
            player1Name = game->Player1Name();
            player2Name = game->Player2Name();
        }
        AddGame(std::move(game));
    }
    if (failed) {
        lastError = "This is not a text match file.";
        return false;
    }
    return true;
}
