#pragma once

#include <cstdint>

// The two hands of domino backgammon: two rows of 12 dominoes, each a code 0-35
// for the values (code / 6 + 1, code % 6 + 1), or taken. Also the letter flag that the
// dominoes text carries and where the rows are drawn.
class Dominoes
{
public:
    static constexpr int kPerRow = 12;
    static constexpr uint8_t kTaken = 0xFF;

    Dominoes() { Clear(); }

    // Marks all 24 taken.
    void Clear();
    bool AnyLeft() const;
    // The code, or -1 when taken. Row 0 is row A, any other value row B.
    int Get(int row, int i) const { return static_cast<int8_t>(rows[RowOf(row)][i]); }
    // The same, and -1 for an index outside 0-11.
    int GetChecked(int row, int i) const;
    void Set(int row, int i, int code);
    // Deals both rows with the C library's generator; row B repeats row A when same.
    void Deal(bool same);
    // The first index at which either row still holds a domino, or 12.
    int FirstLeft() const;

    bool GetLetter() const { return letter != 0; }
    void SetLetter(bool value) { letter = value ? 1 : 0; }
    void ToggleLetter() { letter = letter ? 0 : 1; }

    // The 49-character text: letter, then row A and row B, two characters a domino.
    void Write(char* buffer, int size) const;
    // Reads the letter form or the older four-characters-a-domino form. A text that is
    // too short, or a domino that is not a code, is refused and changes nothing.
    bool Read(const char* text, bool sameDice);

    // Geometry set by the layout.
    int32_t rowX[2] = {};
    int32_t top = 0;
    int32_t gap = 0;
    int32_t dominoWidth = 0;
    int32_t dominoHeight = 0;
    int32_t faceX1 = 0;
    int32_t faceY1 = 0;
    int32_t faceX2 = 0;
    int32_t faceY2 = 0;
    int32_t faceWidth = 0;
    int32_t faceHeight = 0;

private:
    static int RowOf(int row) { return row == 0 ? 0 : 1; }

    uint8_t rows[2][kPerRow];
    uint8_t letter = 0;
};
