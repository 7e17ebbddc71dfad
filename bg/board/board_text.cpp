/*
 * Turns a board into text and back, in two forms: a compact list of occupied points with separate
 * dice, cube and domino strings, and a drawn seven-line board meant for pasting. SetFromStrings
 * and SetFromText both fill a scratch Board, check it, and copy into the live one only after the
 * last check, so a refusal leaves the live board as it was. WriteText and SetFromText share one
 * fixed column layout, so a change to the drawing must be matched in the column tables. The
 * compact getters return pointers into buffers held by the board.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "bg/board/board.h"

namespace {

// Reads one three-character cell: a count (one digit, or 1 and a digit) and a colour letter.
// Returns false for a cell that is neither blank nor of that form.
bool ParseCell(const char* cell, int& count, PlayerId& colour)
{
    // A blank cell leaves these defaults, no checkers and colour 1, and still counts as valid.
    count = 0;
    colour = 1;
    if (cell[0] == ' ')
        return cell[1] == ' ' && cell[2] == ' ';
    if (cell[0] < '0' || cell[0] > '9')
        return false;
    char letter = cell[1];
    char after = cell[2];
    count = cell[0] - '0';
    // A leading 1 is ambiguous: "1B " is one checker, while "12W" is twelve, with the letter moved
    // to the third character. No room is left for a trailing blank then, so after is set to pass
    // the check below.
    if (cell[0] == '1' && cell[1] >= '0' && cell[1] <= '9') {
        count = 10 + (cell[1] - '0');
        letter = cell[2];
        after = ' ';
    }
    if (letter != 'B' && letter != 'b' && letter != 'W' && letter != 'w')
        return false;
    if (after != ' ')
        return false;
    colour = (letter == 'B' || letter == 'b') ? 0 : 1;
    // Two digits can spell up to 19, so "16W" gets this far and is refused here.
    return count <= 15;
}

// Columns of the cells of lines 3 and 5 of the text board.
constexpr int kLeftColumns[6] = {5, 8, 11, 14, 17, 20};
constexpr int kBarColumn = 24;
constexpr int kRightColumns[6] = {29, 32, 35, 38, 41, 44};
constexpr int kSeparatorColumns[5] = {0, 4, 23, 27, 47};
constexpr int kLineLength = 48;

// A view into the caller's text, not a copy: it is not null-terminated, so length must bound every
// access, and it lasts only as long as that text.
struct Line
{
    const char* text = nullptr;
    size_t length = 0;
};

// Splits off the lines of a pasted text; a line may end in CR LF.
int SplitLines(const char* text, Line* lines, int maxLines)
{
    // A newline at the very end adds no empty line, since the loop stops at the terminator. Text
    // beyond maxLines is ignored.
    int n = 0;
    const char* p = text;
    while (*p && n < maxLines) {
        const char* end = std::strchr(p, '\n');
        size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        Line line{p, length};
        if (line.length > 0 && p[line.length - 1] == '\r')
            --line.length;
        lines[n++] = line;
        if (!end)
            break;
        p = end + 1;
    }
    return n;
}

// "<void>" in any letter case: no dominoes.
bool IsVoidText(const char* text)
{
    const char* const word = "<void>";
    // A shorter text fails at its own terminator, which matches no letter of the word, so nothing
    // past its end is read.
    for (int i = 0; word[i]; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return text[6] == 0;
}

} // namespace

// Lists occupied points as index, count and colour text, joined by commas. The result lives in
// pointsText and is overwritten by the next call.
const char* Board::GetPointsString()
{
    size_t used = 0;
    pointsText[0] = 0;
    for (int i = 0; i < kPointCount; ++i) {
        if (points[i].GetCount() == 0)
            continue;
        char entry[24];
        const int n =
            std::snprintf(entry, sizeof entry, "%s%02d%s", used ? "," : "", i, points[i].ToString());
        // The comparison keeps room for the terminator. An entry that does not fit is dropped
        // whole, so the string ends after a complete entry.
        if (n < 0 || used + static_cast<size_t>(n) >= sizeof pointsText)
            break;
        std::memcpy(pointsText + used, entry, static_cast<size_t>(n) + 1);
        used += static_cast<size_t>(n);
    }
    return pointsText;
}

// Null means the board is not in domino mode; otherwise the text stays valid until the next call
// refills dominoesText.
const char* Board::GetDominoesString()
{
    if (!dominoMode)
        return nullptr;
    dominoes.Write(dominoesText, sizeof dominoesText);
    return dominoesText;
}

bool Board::SetDominoesString(const char* text)
{
    return dominoes.Read(text, rules.present && rules.sameDice);
}

// Null dice or cube text leaves that part as it is, and cube text is ignored when the board has no
// cube. The points string is required.
bool Board::SetFromStrings(const char* pointsString, const char* diceText, const char* cubeText,
                           const char* dominoesString)
{
    if (pointsString == nullptr)
        return false;

    // Read everything into scratch copies first: a bad text changes nothing.
    Board parsed(*this, BoardLogical);
    // The string names only occupied points, so the rest must start out empty. An empty string
    // therefore yields an empty board.
    for (Point& point : parsed.points)
        point.Set(kNoColour, 0);
    const char* p = pointsString;
    for (;;) {
        const size_t rest = std::strlen(p);
        if (rest < 4)
            break;
        // Each entry is a two-digit index, a colour letter and a count of one or two digits.
        // "05W12," gives index 5, colour 1 and count 12, and moves on six characters, comma
        // included.
        const int index = (p[0] - '0') * 10 + (p[1] - '0');
        const PlayerId colour = p[2] == 'B' ? 0 : 1;
        int count = p[3] - '0';
        size_t used = 4;
        if (p[4] != ',' && p[4] != 0) {
            count = count * 10 + (p[4] - '0');
            used = 5;
        }
        if (p[used] == ',')
            ++used;
        // An entry with an index or count out of range is skipped; it does not fail the whole
        // string.
        if (index >= 0 && index < kPointCount && count >= 1 && count <= 15)
            parsed.points[index].Set(colour, count);
        p += used;
        if (*p == 0)
            break;
    }
    if (parsed.CheckersInPlay(0) > FullCount() || parsed.CheckersInPlay(1) > FullCount())
        return false;

    Dice newDice = dice;
    if (diceText && !newDice.FromString(diceText))
        return false;
    std::unique_ptr<BoardCube> newCube;
    if (cube && cubeText) {
        // The cube text is parsed into a clone, because FromString writes to the object it is
        // called on and a later domino error must still leave the live cube alone.
        newCube = cube->CloneLogical();
        if (!newCube->FromString(cubeText))
            return false;
    }
    // Null, empty or "<void>" skips the domino part: the current mode and dominoes stay as they
    // are.
    const bool withDominoes = dominoesString && dominoesString[0] && !IsVoidText(dominoesString);
    Dominoes newDominoes = dominoes;
    if (withDominoes && !newDominoes.Read(dominoesString, rules.present && rules.sameDice))
        return false;

    // Nothing below can refuse the input, so every check that returns false has to stay above this
    // line.
    dice = newDice;
    if (newCube)
        cube->CopyValuesFrom(*newCube);
    if (withDominoes) {
        dominoMode = 1;
        dominoes = newDominoes;
    }
    for (int i = 0; i < kPointCount; ++i)
        points[i].Set(parsed.points[i].GetColour(), parsed.points[i].GetCount());
    return true;
}

// Fills exactly three characters with no terminator: twelve of colour 1 become "12W", three of
// colour 0 become "3B ". An empty point stays blank.
void Board::WriteCell(const Point& point, char* cell)
{
    cell[0] = cell[1] = cell[2] = ' ';
    if (point.GetCount() == 0)
        return;
    char text[16];
    const int n =
        std::snprintf(text, sizeof text, "%d%c", point.GetCount(), point.GetColour() == 1 ? 'W' : 'B');
    for (int k = 0; k < 3 && k < n; ++k)
        cell[k] = text[k];
}

// More lenient than ParseCell: a cell without a leading digit counts as zero, and any letter but B
// gives colour 1. Counts of 16 to 19 can pass, and SetFromText rejects them with its own limit of
// 15.
void Board::ReadCell(int index, const char* cell)
{
    if (index < 0 || index >= kPointCount || cell == nullptr)
        return;
    int count = (cell[0] >= '0' && cell[0] <= '9') ? cell[0] - '0' : 0;
    char letter = cell[1];
    if (cell[0] == '1' && cell[1] >= '0' && cell[1] <= '9') {
        count = 10 + (cell[1] - '0');
        letter = cell[2];
    }
    points[index].Set((letter == 'B' || letter == 'b') ? 0 : 1, count);
}

// Called with a null buffer or no size, returns the full length without the terminator, so a
// caller needs one byte more. Otherwise it cuts the text to fit, always terminates it and returns
// the length written.
int Board::WriteText(char* buffer, int size) const
{
    std::string text;
    text.reserve(kTextBoardLength + 1);
    const auto cell = [&](int index) {
        char c[3];
        WriteCell(points[index], c);
        text.append(c, 3);
    };
    const char* const border = "+----------------------------------------------+\n";
    text += "     13 14 15 16 17 18       19 20 21 22 23 24\n";
    text += border;
    text += '|';
    cell(kTrayOfPlayer0);
    text += '|';
    // Indexes start at 0 while the printed headings start at 1, so index 12 stands under 13.
    for (int i = 12; i <= 17; ++i)
        cell(i);
    text += '|';
    cell(kBarOfPlayer1);
    text += "| ";
    for (int i = 18; i <= 23; ++i)
        cell(i);
    text += "|\n";
    text += "|   |       ";
    // The first die lands in column 12 and the second in column 14, where SetFromText looks for
    // them. A value outside 1 to 6 is drawn as blanks of the same width to keep the columns
    // aligned.
    for (const int v : {dice.Die1Value(), dice.Die2Value()}) {
        if (v >= 1 && v <= 6) {
            text += static_cast<char>('0' + v);
            text += ' ';
        } else {
            text += "  ";
        }
    }
    text += "       |BAR|                   |\n";
    text += '|';
    cell(kTrayOfPlayer1);
    text += '|';
    for (int i = 11; i >= 6; --i)
        cell(i);
    text += '|';
    cell(kBarOfPlayer0);
    text += "| ";
    for (int i = 5; i >= 0; --i)
        cell(i);
    text += "|\n";
    text += border;
    text += "     12 11 10  9  8  7        6  5  4  3  2  1\n";

    if (buffer == nullptr || size <= 0)
        return static_cast<int>(text.size());
    const size_t length =
        text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return static_cast<int>(length);
}

bool Board::SetFromText(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return false;
    Board parsed(*this, BoardLogical);
    // A leading bar selects the one-piece layout, which ReadLayout handles; any other text is
    // taken as a drawn board, whose first line is the heading.
    if (text[0] == '|') {
        parsed.ReadLayout(text, std::strlen(text));
    } else {
        Line lines[7];
        const int n = SplitLines(text, lines, 7);
        if (n < 3)
            return false;
        const Line& rule = lines[1];
        if (rule.length < 2 || rule.text[0] != '+' || rule.text[1] != '-')
            return false;
        // Lines 3 and 5 hold the points: points 12-17, bar 24, 18-23; then 11-6, bar 25, 5-0.
        const int rows[2][13] = {
            {12, 13, 14, 15, 16, 17, kBarOfPlayer1, 18, 19, 20, 21, 22, 23},
            {11, 10, 9, 8, 7, 6, kBarOfPlayer0, 5, 4, 3, 2, 1, 0},
        };
        for (int r = 0; r < 2; ++r) {
            const int lineIndex = r == 0 ? 2 : 4;
            if (lineIndex >= n)
                break;
            const Line& line = lines[lineIndex];
            // This check must come before the fixed columns are read, since the last cell ends at
            // 46 and the last separator is at 47.
            if (line.length < kLineLength)
                return false;
            for (const int column : kSeparatorColumns)
                if (line.text[column] != '|')
                    return false;
            for (int k = 0; k < 13; ++k) {
                const int column = k < 6 ? kLeftColumns[k] : k == 6 ? kBarColumn : kRightColumns[k - 7];
                int count;
                PlayerId colour;
                if (!ParseCell(line.text + column, count, colour))
                    return false;
                parsed.points[rows[r][k]].Set(colour, count);
            }
        }
        if (n > 3) {
            const Line& line = lines[3];
            // A missing or unreadable die becomes -1 and does not reject the board, so a short
            // dice line is accepted.
            const auto dieAt = [&](size_t column) {
                if (column >= line.length)
                    return -1;
                const char c = line.text[column];
                return (c >= '1' && c <= '6') ? c - '0' : -1;
            };
            parsed.dice.SetDice(dieAt(12), dieAt(14));
        }
        // The tray cells of the drawing are not read; the counts are computed, which has to wait
        // until the points are filled in.
        parsed.points[kTrayOfPlayer0].Set(0, parsed.ComputeTrayCount(0, 0));
        parsed.points[kTrayOfPlayer1].Set(1, parsed.ComputeTrayCount(1, 1));
    }
    for (int i = 0; i < kPointCount; ++i)
        if (parsed.points[i].GetCount() > 15)
            return false;
    if (parsed.CheckersInPlay(0) > FullCount() || parsed.CheckersInPlay(1) > FullCount())
        return false;

    for (int i = 0; i < kPointCount; ++i)
        points[i].Set(parsed.points[i].GetColour(), parsed.points[i].GetCount());
    // Only a drawn board carries dice, and a text of three lines keeps the present ones. In domino
    // mode the dominoes are cleared for the new position.
    if (text[0] != '|') {
        Line lines[7];
        if (SplitLines(text, lines, 7) > 3)
            dice.SetDice(parsed.dice.Die1Value(), parsed.dice.Die2Value());
        if (dominoMode) {
            dominoes.SetLetter(false);
            dominoes.Clear();
        }
    }
    return true;
}
