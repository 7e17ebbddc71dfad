/*
 * Keeps the state of a backgammon roll: which values show, how many single-die moves remain and
 * where the pair stands. Setting, rolling and using dice update the two Die objects together with
 * movesLeft, while Place turns the stored place into coordinates. Drawing passes from Dice through
 * Die to the painter, and a die that is not visual stops before it. SetValue clears a die's
 * highlight, so the code sets values first and marks the higher die afterwards. ToString and
 * FromString carry values, moves and place as five characters.
 */
#include "bg/board/dice.h"

#include <algorithm>
#include <cstdlib>

#include "common/random.h"

namespace {

// Rejects the other results of Die::Value() too: -1 for hidden, 0 for a logical die not yet rolled
// and 7 for blank.
bool IsFaceValue(int32_t v)
{
    return v >= 1 && v <= 6;
}

// Reads the integers of a free-form answer such as "6,6" or "3 5".
int ReadIntegers(const std::string& answer, int32_t* values, int maxValues)
{
    int found = 0;
    size_t i = 0;
    while (i < answer.size() && found < maxValues) {
        const char c = answer[i];
        // A minus counts as a sign only directly before a digit, so "3-5" gives 3 and -5, and Roll
        // then refuses the -5.
        const bool sign = c == '-' && i + 1 < answer.size() && answer[i + 1] >= '0' && answer[i + 1] <= '9';
        if (!sign && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const bool negative = sign;
        if (sign)
            ++i;
        int64_t value = 0;
        while (i < answer.size() && answer[i] >= '0' && answer[i] <= '9') {
            // Stops accumulating once the value reaches 1000000, which keeps a long run of digits
            // from overflowing; the remaining digits are still consumed, so they do not start a
            // second number.
            if (value < 1000000)
                value = value * 10 + (answer[i] - '0');
            ++i;
        }
        values[found++] = static_cast<int32_t>(negative ? -value : value);
    }
    return found;
}

} // namespace

// hidden keeps its default of 1, so a drawn die reports -1 until it gets a value.
Die::Die(int32_t px, int32_t py, int32_t pwidth, int32_t pheight, BoardPainter* owner)
    : visual(1), painter(owner)
{
    SetPlacement(px, py, pwidth, pheight);
}

Die Die::FromValue(int32_t v)
{
    Die die;
    die.face = v - 1;
    die.hidden = 0;
    die.visual = 0;
    return die;
}

// A width or height of -1 keeps the present one. With keepHome the move is temporary: the home
// rectangle stays, and Roll can bring the die back to it.
void Die::SetPlacement(int32_t px, int32_t py, int32_t pwidth, int32_t pheight, bool keepHome)
{
    x = px;
    y = py;
    if (pwidth != -1)
        width = pwidth;
    if (pheight != -1)
        height = pheight;
    shown = 0;
    if (!keepHome) {
        homeX = x;
        homeY = y;
        homeWidth = width;
        homeHeight = height;
    }
}

// Takes the present rectangle as home, so the die must already have its normal placement when this
// is called.
void Die::SetAltPlacement(int32_t px, int32_t py, int32_t pwidth, int32_t pheight)
{
    hasAltPlacement = 1;
    altX = px;
    altY = py;
    altWidth = pwidth;
    altHeight = pheight;
    homeX = x;
    homeY = y;
    homeWidth = width;
    homeHeight = height;
}

void Die::CopyValues(const Die& source)
{
    face = source.face;
    hidden = source.hidden;
    shown = 0;
    highlighted = 0;
}

void Die::ResetGraphics()
{
    shown = 0;
    hidden = 1;
}

void Die::SetValue(int32_t v)
{
    face = v - 1;
    shown = 0;
    highlighted = 0;
    hidden = IsFaceValue(v) ? 0 : 1;
}

// Face 6 makes Value() return 7, a die that is visible but has no number. A drawn blank moves to
// the alternative placement, if there is one, until the next Roll.
void Die::Blank(bool draw)
{
    face = 6;
    hidden = 0;
    highlighted = 0;
    if (draw) {
        if (hasAltPlacement)
            SetPlacement(altX, altY, altWidth, altHeight, true);
        Draw();
    }
}

void Die::Roll(TRandomMersenne** generatorHolder)
{
    int32_t v;
    // The holder is looked through at each roll, so its generator may be replaced or absent
    // between rolls; without one the shared RandomBelow serves. Both branches add 1 to a
    // zero-based number.
    if (generatorHolder && *generatorHolder)
        v = (*generatorHolder)->Range(0, 5) + 1;
    else
        v = RandomBelow(6) + 1;
    SetValue(v);
    if (hasAltPlacement)
        SetPlacement(homeX, homeY, homeWidth, homeHeight, true);
}

void Die::Hide()
{
    // Draws only on the change to hidden, while shown still tells the painter whether there is a
    // picture to remove.
    if (!hidden) {
        hidden = 1;
        Draw();
    }
}

void Die::Draw()
{
    if (!visual)
        return;
    // The painter sees whether the die was on the screen before this call.
    if (painter)
        painter->DrawDie(*this);
    // Updated after painting, because the painter needs the earlier state; a hidden die thus loses
    // its shown flag only once the painter has seen it.
    if (!hidden)
        shown = 1;
    else if (shown)
        shown = 0;
}

Dice::Dice() : die1(Die::FromValue(0)), die2(Die::FromValue(0)) {}

// Die 2 starts two widths along, which leaves a gap of one die. Both halves share one x until
// SetGeometry gives them separate ones.
Dice::Dice(TRandomMersenne** holder, int32_t px, int32_t py, int32_t pwidth, int32_t pheight,
           BoardPainter* painter)
    : generatorHolder(holder), die1(px, py, pwidth, pheight, painter),
      die2(px + 2 * pwidth, py, pwidth, pheight, painter), leftX(px), rightX(px), rowY(py), size(pwidth)
{}

Dice Dice::FromDice(const Dice& source)
{
    Dice copy;
    // The holder is shared, not the numbers already drawn: a roll on the copy advances the same
    // generator as a roll on the source.
    copy.generatorHolder = source.generatorHolder;
    copy.die1.CopyValues(source.die1);
    copy.die2.CopyValues(source.die2);
    copy.movesLeft = source.movesLeft;
    copy.manualEntry = source.manualEntry;
    copy.prompt = source.prompt;
    // Where the pair stands goes with it: the dice text of a copy, which the analysis
    // and the browser show, keeps the half of the side to play.
    copy.place = source.place;
    copy.sideFlag = source.sideFlag;
    copy.flipped = source.flipped;
    copy.sidesSwapped = source.sidesSwapped;
    return copy;
}

// Copies the place as a value only; the dice keep their coordinates until Place runs.
void Dice::CopyValues(const Dice& source)
{
    die1.CopyValues(source.die1);
    die2.CopyValues(source.die2);
    movesLeft = source.movesLeft;
    place = source.place;
    sideFlag = source.sideFlag;
}

void Dice::SetVisual(bool value)
{
    die1.SetVisual(value);
    die2.SetVisual(value);
}

void Dice::SetPainter(BoardPainter* value)
{
    die1.SetPainter(value);
    die2.SetPainter(value);
}

void Dice::SetShown(bool value)
{
    die1.SetShown(value);
    die2.SetShown(value);
}

void Dice::SetGeometry(int32_t pleftX, int32_t py, int32_t pwidth, int32_t pheight, int32_t prightX)
{
    leftX = pleftX;
    rowY = py;
    // Dice are laid out as squares, so the width serves for both dimensions.
    size = pwidth;
    (void)pheight;
    rightX = prightX;
    Place(3);
}

// With leftX 100, rightX 300 and size 20, place 0 puts the dice at 300 and 340, place 1 at 100 and
// 140, and place 2 at 120 and 320. In place 2 each die sits in the middle of the three-die span
// its half would use for the pair.
void Dice::Place(int32_t value)
{
    if (value != 3)
        place = value;
    int32_t x1;
    int32_t x2;
    switch (place) {
    case 0:
        x1 = rightX;
        x2 = rightX + 2 * size;
        break;
    case 1:
        x1 = leftX;
        x2 = leftX + 2 * size;
        break;
    default:
        x1 = leftX + size;
        x2 = rightX + size;
        break;
    }
    die1.SetPlacement(x1, rowY, size, size);
    die2.SetPlacement(x2, rowY, size, size);
}

// Stores the place without moving the dice; a later Place(3) applies it.
void Dice::SetPlaceForSide(bool flag)
{
    const bool effective = flipped ? !flag : flag;
    place = effective ? 0 : 1;
}

void Dice::SetSideFlag(bool flag)
{
    sideFlag = (flipped ? !flag : flag) ? 1 : 0;
    Place(3);
}

// Flag and place change together here: flag 1 goes with place 0, the right half, as in SideX.
void Dice::ToggleSide()
{
    sideFlag = sideFlag ? 0 : 1;
    Place(sideFlag ? 0 : 1);
}

// Each of the two flags inverts the answer, so when both are set they cancel out.
bool Dice::SideOf(bool flag) const
{
    bool result = flag;
    if (sidesSwapped)
        result = !result;
    if (flipped)
        result = !result;
    return result;
}

int32_t Dice::SideX() const
{
    return sideFlag ? rightX : leftX;
}

void Dice::SetDice(int32_t first, int32_t second, int32_t third)
{
    (void)third;
    die1.SetValue(first);
    die2.SetValue(second);
    // Moves follow from the dice that got a value, so they can never outnumber them.
    const int32_t a = IsFaceValue(first) ? first : -1;
    // Reducing every non-face to -1 lets one comparison sort the cases: 3 and 3 give four moves, 6
    // and 2 give two, 5 and -1 give one, and two hidden dice give none.
    const int32_t b = IsFaceValue(second) ? second : -1;
    if (a == -1 && b == -1)
        movesLeft = 0;
    else if (a == b)
        movesLeft = 4;
    else if (a == -1 || b == -1)
        movesLeft = 1;
    else
        movesLeft = 2;
    MarkHigherDie();
}

void Dice::Roll()
{
    // Hides both dice and clears the moves first, so nothing of the previous roll remains while
    // the prompt is open.
    SetDice(-1, -1);
    if (manualEntry && prompt) {
        for (;;) {
            std::string answer;
            if (!prompt->AskForDice("Enter dice", "Enter dice in the form 6,6:", 16, answer))
                continue;
            int32_t values[2] = {0, 0};
            // Two separate numbers are required: "6,6" passes, but "66" is read as the single
            // number 66 and the user is asked again.
            if (ReadIntegers(answer, values, 2) == 2 && IsFaceValue(values[0]) && IsFaceValue(values[1])) {
                die1.SetValue(values[0]);
                die2.SetValue(values[1]);
                break;
            }
        }
    } else {
        die1.Roll(generatorHolder);
        die2.Roll(generatorHolder);
    }
    if (die1.Value() == die2.Value()) {
        movesLeft = 4;
    } else {
        movesLeft = 2;
        MarkHigherDie();
    }
}

// A hidden die counts as -1 and so loses to any face. Doubles, and rolls with more than two moves
// left, return early and leave the flags as they are.
void Dice::MarkHigherDie()
{
    if (!highlightOption || movesLeft > 2)
        return;
    const int32_t a = die1.Value();
    const int32_t b = die2.Value();
    if (a == b)
        return;
    die1.SetHighlighted(a > b);
    die2.SetHighlighted(b > a);
}

void Dice::SetHighlightOption(bool value)
{
    if (highlightOption == (value ? 1 : 0))
        return;
    highlightOption = value ? 1 : 0;
    die1.SetHighlighted(false);
    die2.SetHighlighted(false);
    if (!highlightOption)
        return;
    // With two moves left the higher die is marked; with one, the die that is still visible. Only
    // flags change here, and the caller has to draw.
    if (movesLeft == 2) {
        MarkHigherDie();
    } else if (movesLeft == 1 && die1.IsHidden() != die2.IsHidden()) {
        // The die still to play, as a used die leaves it.
        (die1.IsHidden() ? die2 : die1).SetHighlighted(true);
    }
}

int Dice::OpeningRoll()
{
    die1.ResetGraphics();
    die2.ResetGraphics();
    // Where the centred place always puts the pair, so that the roll shows as its record
    // (dice text "C") brings it back: an undo, the browser and a reload agree with it.
    Place(2);
    // Ties are rolled again, since the higher die decides who starts; the loop therefore leaves
    // two moves, never four.
    do {
        Roll();
    } while (die1.Value() == die2.Value());
    sideFlag = die1.Value() > die2.Value() ? 1 : 0;
    MarkHigherDie();
    return die2.Value() > die1.Value() ? 1 : 0;
}

void Dice::UseDie(int32_t value)
{
    if (movesLeft > 0)
        --movesLeft;
    // A double keeps both dice visible for its first two moves: the count goes 4, 3, 2 with
    // nothing hidden, then the third move hides die 1 and the fourth die 2. An ordinary roll hides
    // a die at each move.
    if (movesLeft >= 2)
        return;
    Die* other = nullptr;
    if (!die1.IsHidden() && die1.Value() == value) {
        die1.Hide();
        other = &die2;
    } else if (!die2.IsHidden() && die2.Value() == value) {
        die2.Hide();
        other = &die1;
    }
    // The frame passes to the remaining die, which is redrawn only if it did not have one already.
    if (other && highlightOption && movesLeft == 1 && !other->IsHidden() && !other->IsHighlighted()) {
        other->SetHighlighted(true);
        other->Draw();
    }
}

int32_t Dice::LargerValue() const
{
    const int32_t a = die1.Value();
    const int32_t b = die2.Value();
    return a > b ? a : b;
}

void Dice::Blank(bool draw)
{
    movesLeft = 0;
    die1.Blank(draw);
    die2.Blank(draw);
}

void Dice::HideBoth()
{
    die1.Hide();
    die2.Hide();
}

void Dice::Refresh()
{
    // Values and highlights are saved before HideBoth, because a hidden die reports -1 and
    // SetValue clears the highlight.
    const int32_t a = die1.Value();
    const int32_t b = die2.Value();
    const bool h1 = die1.IsHighlighted();
    const bool h2 = die2.IsHighlighted();
    HideBoth();
    die1.SetValue(a);
    die2.SetValue(b);
    die1.SetHighlighted(h1);
    die2.SetHighlighted(h2);
    Draw();
}

void Dice::Draw()
{
    die1.Draw();
    die2.Draw();
}

bool Dice::HitTest(int32_t px, int32_t py) const
{
    // Once set, the alternative rectangles replace the normal row for this test. The right and
    // bottom edges lie outside a die.
    if (altGeometryOn) {
        const bool inFirst = px >= altX && px < altX + altWidth && py >= altY && py < altY + altHeight;
        const int32_t x2 = altX + altDx;
        const int32_t y2 = altY + altDy;
        const bool inSecond = px >= x2 && px < x2 + altWidth && py >= y2 && py < y2 + altHeight;
        return inFirst || inSecond;
    }
    if (py < rowY || py >= rowY + size)
        return false;
    const auto inside = [&](const Die& die) { return px >= die.X() && px < die.X() + size; };
    return inside(die1) || inside(die2);
}

Die* Dice::DieAt(int32_t px, int32_t py)
{
    if (py < rowY || py >= rowY + size)
        return nullptr;
    if (px >= die1.X() && px < die1.X() + size)
        return &die1;
    if (px >= die2.X() && px < die2.X() + size)
        return &die2;
    return nullptr;
}

void Dice::SetAltGeometry(int32_t px, int32_t py, int32_t pwidth, int32_t pheight, int32_t dx, int32_t dy)
{
    altGeometryOn = 1;
    altX = px;
    altY = py;
    altWidth = pwidth;
    altHeight = pheight;
    altDx = dx;
    altDy = dy;
    die1.SetAltPlacement(px, py, pwidth, pheight);
    die2.SetAltPlacement(px + dx, py + dy, pwidth, pheight);
}

// With die 1 used, die 2 showing 5, one move left and place 0 on an unflipped board, the text is
// "/510L".
const char* Dice::ToString()
{
    // Written so that the reader takes it back: a die without a face (hidden, or logical
    // dice never rolled, whose value is 0) is '/', and no more moves are written than
    // the dice that show can give.
    const int32_t a = die1.Value();
    const int32_t b = die2.Value();
    const bool blank = a == 7 && b == 7;
    const auto digit = [blank](int32_t v) { return blank ? '7' : IsFaceValue(v) ? char('0' + v) : '/'; };
    text[0] = digit(a);
    text[1] = digit(b);
    int32_t moves = movesLeft >= 0 && movesLeft <= 4 ? movesLeft : 0;
    if (!blank) {
        const int32_t shown = (IsFaceValue(a) ? 1 : 0) + (IsFaceValue(b) ? 1 : 0);
        moves = std::min(moves, shown == 2 && a == b ? 4 : shown);
    }
    text[2] = static_cast<char>('0' + moves);
    text[3] = static_cast<char>('0' + (place >= 0 && place <= 2 ? place : 0));
    if (place == 0)
        text[4] = flipped ? 'R' : 'L';
    else if (place == 1)
        text[4] = flipped ? 'L' : 'R';
    else
        text[4] = 'C';
    text[5] = 0;
    return text;
}

bool Dice::FromString(const char* value)
{
    if (value == nullptr)
        return false;
    // Counts no further than six characters, enough to tell that a text is too long without
    // scanning all of it.
    size_t length = 0;
    while (length < 6 && value[length])
        ++length;
    if (length != 5)
        return false;
    const bool blank = value[0] == '7' && value[1] == '7';
    int32_t shown = 0;
    int32_t values[2] = {-1, -1};
    if (!blank) {
        for (int i = 0; i < 2; ++i) {
            const char c = value[i];
            if (c == '/')
                continue;
            if (c < '1' || c > '6')
                return false;
            values[i] = c - '0';
            ++shown;
        }
    }
    const char movesChar = value[2];
    if (movesChar < '0' || movesChar > '4')
        return false;
    const int32_t moves = movesChar - '0';
    if (!blank) {
        // "35" allows up to two moves, "33" up to four, "/5" one and "//" none.
        int32_t allowed = shown;
        if (shown == 2 && values[0] == values[1])
            allowed = 4;
        if (moves > allowed)
            return false;
    }
    if (value[3] < '0' || value[3] > '2')
        return false;
    const char letter = value[4];
    if (letter != 'L' && letter != 'R' && letter != 'C')
        return false;

    if (blank) {
        die1.Blank(false);
        die2.Blank(false);
        movesLeft = 0;
    } else {
        // A '/' has left -1 in values, which SetValue turns into a hidden die.
        die1.SetValue(values[0]);
        die2.SetValue(values[1]);
        movesLeft = moves;
    }
    place = value[3] - '0';
    // The letter settles the final place, read against flipped just as ToString wrote it: on a
    // flipped board 'L' means place 1.
    if (letter == 'C') {
        place = 2;
        sideFlag = 0;
    } else if (letter == 'L') {
        place = flipped ? 1 : 0;
        sideFlag = flipped ? 0 : 1;
    } else {
        place = flipped ? 0 : 1;
        sideFlag = flipped ? 1 : 0;
    }
    // Comes after the values and movesLeft, since it depends on both; Place(3) then moves the dice
    // to the place just read.
    MarkHigherDie();
    Place(3);
    return true;
}
