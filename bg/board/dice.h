#pragma once

#include <cstdint>
#include <string>

#include "bg/board/board_painter.h"

class TRandomMersenne;

// Asks the user for a roll when manual dice rolls are on; the answer is free text
// from which two numbers are read.
class DicePrompt
{
public:
    virtual ~DicePrompt() = default;
    // Returns false when the prompt was cancelled.
    virtual bool AskForDice(const char* caption, const char* text, int maxLength, std::string& answer) = 0;
};

// One die: its value (face), whether it has one, and where it is drawn.
class Die
{
public:
    Die() = default;
    // A drawn die at the given placement.
    Die(int32_t x, int32_t y, int32_t width, int32_t height, BoardPainter* painter);
    // A logical die with face v - 1, not hidden, drawing nothing.
    static Die FromValue(int32_t v);

    void SetPainter(BoardPainter* value) { painter = value; }
    void SetPlacement(int32_t px, int32_t py, int32_t pwidth, int32_t pheight, bool keepHome = false);
    void SetAltPlacement(int32_t px, int32_t py, int32_t pwidth, int32_t pheight);
    void CopyValues(const Die& source);
    void ResetGraphics();

    // -1 when hidden, else face + 1 (the blank face is 7).
    int32_t Value() const { return hidden ? -1 : face + 1; }
    void SetValue(int32_t v);
    void Blank(bool draw);
    void Roll(TRandomMersenne** generatorHolder);
    void Hide();
    void Draw();

    int32_t Face() const { return face; }
    bool IsHidden() const { return hidden != 0; }
    bool IsShown() const { return shown != 0; }
    void SetShown(bool value) { shown = value ? 1 : 0; }
    bool IsVisual() const { return visual != 0; }
    void SetVisual(bool value) { visual = value ? 1 : 0; }
    bool IsHighlighted() const { return highlighted != 0; }
    void SetHighlighted(bool value) { highlighted = value ? 1 : 0; }
    bool HasAltPlacement() const { return hasAltPlacement != 0; }
    int32_t X() const { return x; }
    int32_t Y() const { return y; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

private:
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t face = 0;
    int32_t altX = 0;
    int32_t altY = 0;
    int32_t altWidth = 0;
    int32_t altHeight = 0;
    int32_t homeX = 0;
    int32_t homeY = 0;
    int32_t homeWidth = 0;
    int32_t homeHeight = 0;
    uint8_t hidden = 1;
    uint8_t shown = 0;
    uint8_t visual = 0;
    uint8_t highlighted = 0;
    uint8_t hasAltPlacement = 0;
    BoardPainter* painter = nullptr;
};

// The two dice of a board and the single-die moves left in the roll.
class Dice
{
public:
    // Two logical dice, each reporting the value 0; no generator; no moves.
    Dice();
    // A drawn pair; die 1 at x, die 2 at x + 2 x size.
    Dice(TRandomMersenne** generatorHolder, int32_t x, int32_t y, int32_t width, int32_t height,
         BoardPainter* painter);
    // A logical copy: generator holder, values, moves left, manual entry and prompt,
    // and the place of the pair with the flags that name it.
    static Dice FromDice(const Dice& source);

    // Values, moves left, place and side flag.
    void CopyValues(const Dice& source);
    void SetVisual(bool value);
    void SetPainter(BoardPainter* value);
    void SetShown(bool value);
    void SetGeometry(int32_t leftX, int32_t y, int32_t width, int32_t height, int32_t rightX);
    // 0 both in the right half, 1 both in the left, 2 one in each; 3 keeps the place.
    void Place(int32_t place);
    void SetPlaceForSide(bool flag);
    void SetSideFlag(bool flag);
    void ToggleSide();
    bool SideOf(bool flag) const;
    int32_t SideX() const;

    // Values outside 1-6 hide a die and count as no value for the moves left.
    void SetDice(int32_t first, int32_t second, int32_t third = -1);
    void Roll();
    void MarkHigherDie();
    // Returns 1 when die 2 is higher (player 2 starts), 0 when die 1 is.
    int OpeningRoll();
    void UseDie(int32_t value);

    int32_t Die1Value() const { return die1.Value(); }
    int32_t Die2Value() const { return die2.Value(); }
    int32_t LargerValue() const;
    int32_t MovesLeft() const { return movesLeft; }
    bool HasMovesLeft() const { return movesLeft != 0; }
    bool HasValue(int32_t v) const { return v != -1 && (v == die1.Value() || v == die2.Value()); }
    bool AnyLeft() const { return !die1.IsHidden() || !die2.IsHidden(); }

    void ClearMovesLeft() { movesLeft = 0; }
    void Blank(bool draw);
    void HideBoth();
    void Refresh();
    void Draw();

    bool HitTest(int32_t px, int32_t py) const;
    Die* DieAt(int32_t px, int32_t py);
    void SetAltGeometry(int32_t px, int32_t py, int32_t pwidth, int32_t pheight, int32_t dx, int32_t dy);

    // The five-character dice text, in the dice' own buffer.
    const char* ToString();
    // Validates the whole text first; a malformed text changes nothing and gives false.
    bool FromString(const char* text);

    Die& GetDie1() { return die1; }
    Die& GetDie2() { return die2; }
    const Die& GetDie1() const { return die1; }
    const Die& GetDie2() const { return die2; }
    int32_t GetPlace() const { return place; }
    bool GetSideFlag() const { return sideFlag != 0; }
    void SetFlipped(bool value) { flipped = value ? 1 : 0; }
    bool IsFlipped() const { return flipped != 0; }
    void SetSidesSwapped(bool value) { sidesSwapped = value ? 1 : 0; }
    // A change shows on the roll under way: its die to play first framed, or no frame.
    void SetHighlightOption(bool value);
    bool GetHighlightOption() const { return highlightOption != 0; }
    void SetManualEntry(bool value) { manualEntry = value ? 1 : 0; }
    bool IsManualEntry() const { return manualEntry != 0; }
    void SetPrompt(DicePrompt* value) { prompt = value; }
    DicePrompt* GetPrompt() const { return prompt; }
    void SetGeneratorHolder(TRandomMersenne** value) { generatorHolder = value; }
    TRandomMersenne** GetGeneratorHolder() const { return generatorHolder; }
    int32_t GetSize() const { return size; }
    int32_t GetLeftX() const { return leftX; }
    int32_t GetRightX() const { return rightX; }
    int32_t GetY() const { return rowY; }

private:
    TRandomMersenne** generatorHolder = nullptr;
    int32_t place = 0;
    Die die1;
    Die die2;
    char text[6] = {};
    int32_t movesLeft = 0;
    int32_t leftX = 0;
    int32_t rightX = 0;
    int32_t rowY = 0;
    int32_t size = 0;
    int32_t altX = 0;
    int32_t altY = 0;
    int32_t altDx = 0;
    int32_t altDy = 0;
    int32_t altWidth = 0;
    int32_t altHeight = 0;
    uint8_t sideFlag = 0;
    uint8_t flipped = 0;
    uint8_t highlightOption = 1;
    uint8_t altGeometryOn = 0;
    uint8_t sidesSwapped = 0;
    uint8_t manualEntry = 0;
    DicePrompt* prompt = nullptr;
};
