/*
 * Holds two rows of dominoes as one-byte codes, deals them at random and converts them to and from
 * text. A code packs two dice values as six times one plus the other, and a reserved byte marks a
 * domino as taken. Deal, Set and Read fill the same rows that the queries and Write look at. Read
 * parses into a local table first, so rows change only after the whole text has been accepted.
 */
#include "bg/board/dominoes.h"

#include <cstring>

#include "common/random.h"

void Dominoes::Clear()
{
    std::memset(rows, kTaken, sizeof rows);
}

bool Dominoes::AnyLeft() const
{
    for (const auto& row : rows)
        for (const uint8_t code : row)
            if (code != kTaken)
                return true;
    return false;
}

int Dominoes::GetChecked(int row, int i) const
{
    if (i < 0 || i >= kPerRow)
        return -1;
    return Get(row, i);
}

// An index outside the row is ignored. A code of -1 becomes 0xFF in the cast and so marks the
// domino as taken.
void Dominoes::Set(int row, int i, int code)
{
    if (i >= 0 && i < kPerRow)
        rows[RowOf(row)][i] = static_cast<uint8_t>(code);
}

void Dominoes::Deal(bool same)
{
    for (int i = 0; i < kPerRow; ++i) {
        // Low 4 and high 2 give code 16, which stands for the values 3 and 5. Dominoes are drawn
        // independently, so a row can hold duplicates.
        const int low = RandomBelow(6);
        const int high = RandomBelow(6);
        rows[0][i] = static_cast<uint8_t>(low + 6 * high);
        if (same) {
            rows[1][i] = rows[0][i];
        } else {
            const int lowB = RandomBelow(6);
            const int highB = RandomBelow(6);
            rows[1][i] = static_cast<uint8_t>(lowB + 6 * highB);
        }
    }
}

int Dominoes::FirstLeft() const
{
    for (int i = 0; i < kPerRow; ++i)
        if (rows[0][i] != kTaken || rows[1][i] != kTaken)
            return i;
    return kPerRow;
}

void Dominoes::Write(char* buffer, int size) const
{
    // Room for the letter, 48 characters of dominoes and the terminator.
    char text[50];
    int n = 0;
    text[n++] = letter ? 'W' : 'B';
    for (const auto& row : rows) {
        for (const uint8_t code : row) {
            if (code == kTaken || code > 35) {
                text[n++] = '-';
                text[n++] = '-';
            } else {
                text[n++] = static_cast<char>('0' + code / 6 + 1);
                text[n++] = static_cast<char>('0' + code % 6 + 1);
            }
        }
    }
    text[n] = 0;
    if (size <= 0)
        return;
    // A small buffer gets a shortened text that is still terminated: size 10 receives nine
    // characters.
    const int length = n < size - 1 ? n : size - 1;
    std::memcpy(buffer, text, static_cast<size_t>(length));
    buffer[length] = 0;
}

namespace {

// One domino from its two digit characters; false for anything but "--" or two of 1-6.
bool ReadDomino(char first, char second, char dash, uint8_t& code)
{
    if (first == dash && second == dash) {
        code = Dominoes::kTaken;
        return true;
    }
    if (first < '1' || first > '6' || second < '1' || second > '6')
        return false;
    // The inverse of Write: '3' and '5' give 2 * 6 + 4 = 16.
    code = static_cast<uint8_t>((first - '1') * 6 + (second - '1'));
    return true;
}

} // namespace

bool Dominoes::Read(const char* text, bool sameDice)
{
    if (text == nullptr || text[0] == 0 || text[0] == '<')
        return false;
    const size_t length = std::strlen(text);
    uint8_t parsed[2][kPerRow];
    if (text[0] == 'W' || text[0] == 'B') {
        // Checked before parsing, so the 48 characters after the letter can be read without
        // passing the end; anything beyond them is ignored.
        if (length < 1 + 2 * 2 * kPerRow)
            return false;
        const char* p = text + 1;
        for (auto& row : parsed)
            for (uint8_t& code : row) {
                if (!ReadDomino(p[0], p[1], '-', code))
                    return false;
                p += 2;
            }
        // Set only after all dominoes have parsed, so a refused text keeps the old letter. The
        // older form leaves the letter alone.
        letter = text[0] == 'W' ? 1 : 0;
    } else {
        // The older form: four characters a domino, the digits first and third; under the
        // same-dice rule both rows come from the one row written.
        const size_t needed = static_cast<size_t>(4 * kPerRow * (sameDice ? 1 : 2));
        if (length < needed)
            return false;
        for (int r = 0; r < 2; ++r) {
            // Under the same-dice rule both passes start at the beginning of the text, so 48
            // characters suffice instead of 96.
            const char* p = text + (sameDice ? 0 : r * 4 * kPerRow);
            for (int i = 0; i < kPerRow; ++i, p += 4)
                if (!ReadDomino(p[0], p[2], '-', parsed[r][i]))
                    return false;
        }
    }
    std::memcpy(rows, parsed, sizeof rows);
    return true;
}
