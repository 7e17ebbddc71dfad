/*
 * Sets up, copies and changes one backgammon position and carries out the dice and domino actions
 * on it. A start position travels from a layout text through ReadLayout into the 28 points.
 * ApplyRules only stores the start variant; the checkers move when SetStartPosition or
 * ResetPosition runs next. The mode is tested before sounds, pauses and domino drawing, so a
 * logical board can be played on without them. Dominoes and rolls feed the same dice: taking a
 * domino sets its two numbers as the dice values.
 */
#include "bg/board/board.h"

#include <cstring>

#include "bg/board/board_internal.h"

namespace {

// The start positions as layout texts, one per start variant (100 characters each).
const char* const kLayouts[] = {
    "|   | 2w             5b |    |    3b          5w ||   | 2b             5w |    |    3w          5b |",
    "|   | 5w                |    |                   ||   | 3b 3b 3b 3b 4w 4w |    | 3b       2w       |",
    "|   | 2w             13b|    |                   ||   | 2b             13w|    |                   |",
    "|   | 2w 2w 2w       5b | 9w |    3b             ||   | 2b                |    |                5b |",
    "|   | 2w 2w          4b |    |    3b          4w ||   | 2b 2b          4w |    |    3w          4b |",
    "|   | 1w 1w 1w          |    |                   ||   | 1b 1b 1b          |    |                   |",
    "|   | 2w                |    |                5w ||   | 2b 2b 2b       5w | 9b |    3w             |",
    "|   | 15w               |    |                   ||   | 15b               |    |                   |",
};

// Column of each point's cell in a layout text.
constexpr int kLayoutColumns[kPointCount] = {
    6,  9,  12, 15, 18, 21, // 0-5
    31, 34, 37, 40, 43, 46, // 6-11
    96, 93, 90, 87, 84, 81, // 12-17
    71, 68, 65, 62, 59, 56, // 18-23
    26, 76,                 // bars 24, 25
    50, 1,                  // trays 26, 27
};

} // namespace

board_internal::Services board_internal::services;

// A logical board drops the painter it is given. The start position is always variant 0 here,
// because startVariant still has its default when SetStartPosition runs.
Board::Board(BoardMode boardMode, BoardPainter* boardPainter)
    : mode(boardMode), painter(boardMode == BoardLogical ? nullptr : boardPainter)
{
    const bool drawn = mode != BoardLogical;
    for (int i = 0; i < kPointCount; ++i) {
        points[i] = Point(static_cast<uint32_t>(i), false);
        points[i].SetDrawing(drawn);
        points[i].SetPainter(painter);
    }
    if (drawn)
        dice = Dice(nullptr, 0, 0, 0, 0, painter);
    SetStartPosition();
}

// Both kinds of copy start with hit counters at zero and the last error at kOk, whatever the
// source holds. The points are copied whole first; a drawn copy then rebuilds each one and takes
// over the values only.
Board::Board(const Board& source, BoardMode copyMode)
    : points(source.points), dice(copyMode == BoardLogical ? Dice::FromDice(source.dice) : Dice()),
      mode(copyMode)
{
    if (mode == BoardLogical) {
        // Trials copy by value: only the checkers matter, nothing is drawn.
        for (Point& point : points) {
            // The copied points still refer to the source's painter and drawing state, so these
            // are cleared before the trial board is used.
            point.SetPainter(nullptr);
            point.SetDrawing(false);
            point.SetLifted(false);
        }
        if (source.cube)
            cube = source.cube->CloneLogical();
        rules = source.rules;
        // The holder pointer is shared, not duplicated, so the copy and its source refer to the
        // same generator.
        generatorHolder = source.generatorHolder;
        return;
    }
    painter = source.painter;
    reverseOrientation = source.reverseOrientation;
    flipped = source.flipped;
    dominoMode = source.dominoMode;
    if (dominoMode)
        dominoes = source.dominoes;
    rules = source.rules;
    generatorHolder = source.generatorHolder;
    cubeFactory = source.cubeFactory;
    for (int i = 0; i < kPointCount; ++i) {
        points[i] = Point(static_cast<uint32_t>(i), false);
        points[i].SetDrawing(true);
        points[i].SetPainter(painter);
        points[i].CopyValues(source.points[i]);
    }
    dice = Dice(generatorHolder, 0, 0, 0, 0, painter);
    dice.CopyValues(source.dice);
    if (source.cube) {
        cube = source.cube->CloneLogical();
        cube->CopyValuesFrom(*source.cube);
    }
}

std::unique_ptr<Board> Board::FromBoard(const Board& source, BoardMode copyMode)
{
    return std::make_unique<Board>(source, copyMode);
}

// Of the pointers a board holds, it owns the cube alone. The painter and the generator holder are
// borrowed and must outlive their use here.
Board::~Board() = default;

void Board::ApplyRules(const BoardRules& value)
{
    rules = value;
    // Set whatever the caller passed, since DealDominoes reads it to tell whether rules are in
    // force.
    rules.present = true;
    sameDiceRule = rules.sameDice ? 1 : 0;
    dice.SetHighlightOption(rules.highlightDefaultDie);
    dice.SetManualEntry(rules.manualDice);
    dominoMode = rules.dominoes ? 1 : 0;
    startVariant = rules.startVariant;
    // Flip and orientation are both taken, also when they change together. The
    // orientation flag is set so that the orientation drawn (inverted by swapped sides)
    // matches.
    flipped = rules.flipBoard ? 1 : 0;
    // IsReversed inverts the flag again when the sides are swapped. With the rule on and the sides
    // swapped the flag becomes 0, and IsReversed still gives true. sidesSwapped must therefore be
    // set before this runs.
    reverseOrientation = (rules.reverseOrientation != (sidesSwapped != 0)) ? 1 : 0;
    dice.SetFlipped(flipped != 0);
    dice.SetSidesSwapped(sidesSwapped != 0);
    for (int i = 0; i < kPlayingPoints; ++i)
        points[i].SetLabel(rules.pointNumbers);
    // A cube that is already there keeps its value and owner when rules are applied again. Without
    // a factory the board stays without a cube.
    if (rules.doubling) {
        if (!cube && cubeFactory)
            cube = cubeFactory(*this);
    } else {
        cube.reset();
    }
}

void Board::SetMode(BoardMode value)
{
    // The painter is left as it was, which is why DrawDomino tests the mode as well as the
    // pointer.
    mode = value;
    const bool drawn = mode != BoardLogical;
    for (Point& point : points)
        point.SetDrawing(drawn);
    dice.SetVisual(drawn);
}

void Board::SetPainter(BoardPainter* value)
{
    // A logical board stores null whatever is passed, so to turn one into a drawn board call
    // SetMode first and SetPainter after it.
    painter = IsLogical() ? nullptr : value;
    for (Point& point : points)
        point.SetPainter(painter);
    dice.SetPainter(painter);
}

void Board::SetGeneratorHolder(TRandomMersenne** holder)
{
    generatorHolder = holder;
    dice.SetGeneratorHolder(holder);
}

void Board::ResetPosition()
{
    SetStartPosition();
    dice.SetDice(-1, -1);
    if (cube)
        cube->Reset();
}

void Board::SetStartPosition()
{
    hitsBy0 = 0;
    hitsBy1 = 0;
    // An unknown variant such as 8 falls back to the standard layout, while startVariant keeps its
    // value. The upper bound must match the last index of kLayouts.
    const int variant = (startVariant >= 0 && startVariant <= 7) ? startVariant : 0;
    ReadLayout(kLayouts[variant], std::strlen(kLayouts[variant]));
    if (dominoMode) {
        dominoes.Clear();
        dominoes.SetLetter(false);
    }
}

void Board::ReadLayout(const char* text, size_t length)
{
    for (int index = 0; index < kPointCount; ++index) {
        const size_t column = static_cast<size_t>(kLayoutColumns[index]);
        // A cell must lie wholly inside the text; a short paste leaves its points alone.
        if (column + 3 > length)
            continue;
        const char* cell = text + column;
        // A blank cell gives count 0, and the point is still written, so old checkers are cleared
        // from it.
        int count = (cell[0] >= '0' && cell[0] <= '9') ? cell[0] - '0' : 0;
        char letter = cell[1];
        // Two-digit counts run from 10 to 19 and push the letter to the third character: "13b"
        // gives 13 checkers of colour 0, while "1b " stays a single checker.
        if (cell[0] == '1' && cell[1] >= '0' && cell[1] <= '9') {
            count = 10 + (cell[1] - '0');
            letter = cell[2];
        }
        points[index].Set((letter == 'B' || letter == 'b') ? 0 : 1, count);
    }
}

void Board::SwapSides()
{
    // The points are overwritten in place, so the old position is read from a snapshot. Two
    // checkers of colour 1 on point 0 end up as two of colour 0 on point 23.
    const Board old(*this, BoardLogical);
    for (int i = 0; i < kPlayingPoints; ++i) {
        const Point& source = old.points[23 - i];
        PlayerId colour = source.GetColour();
        if (colour == 0 || colour == 1)
            colour = 1 - colour;
        points[i].Set(colour, source.GetCount());
    }
    points[kBarOfPlayer0].Set(0, old.points[kBarOfPlayer1].GetCount());
    points[kBarOfPlayer1].Set(1, old.points[kBarOfPlayer0].GetCount());
    // Done last, because the counts are asked of this board, whose points and bars now hold the
    // swapped position.
    points[kTrayOfPlayer0].Set(0, ComputeTrayCount(0, 0));
    points[kTrayOfPlayer1].Set(1, ComputeTrayCount(1, 1));
}

Point* Board::GetPointByDistance(int distance, PlayerId side)
{
    return const_cast<Point*>(static_cast<const Board&>(*this).GetPointByDistance(distance, side));
}

const Point* Board::GetPointByDistance(int distance, PlayerId side) const
{
    // Distance 0 and below -1 name no point (outside input can ask for them).
    if (distance == 0 || distance < -1)
        return nullptr;
    if (distance == -1)
        return &points[side == 1 ? kBarOfPlayer0 : kBarOfPlayer1];
    if (distance > 24)
        return &points[side == 1 ? kTrayOfPlayer0 : kTrayOfPlayer1];
    // The two sides count from opposite ends: distance 1 is point 23 for side 1 and point 0 for
    // side 0.
    return &points[side == 1 ? 24 - distance : distance - 1];
}

void Board::SetPointFromByte(int index, uint8_t byte)
{
    if (index < 0 || index >= kPointCount)
        return;
    // The top bit marks colour 0 and the low seven bits are the count: 0x85 is five checkers of
    // colour 0, 0x02 two of colour 1.
    points[index].Set((byte & 0x80) ? 0 : 1, byte & 0x7F);
}

void Board::StoreSameDice()
{
    sameDiceValues[0] = dice.Die1Value();
    sameDiceValues[1] = dice.Die2Value();
}

void Board::RollDice()
{
    if (sameDiceRule) {
        // Under the same-dice rule fresh and repeated rolls alternate. After an opening roll of 3
        // and 1 the turn flag is 0, so the next call repeats 3 and 1, the one after rolls and
        // stores new values, and the next repeats those.
        if (sameDiceTurn) {
            dice.Roll();
            StoreSameDice();
            sameDiceTurn = 0;
        } else {
            sameDiceTurn = 1;
            dice.SetDice(sameDiceValues[0], sameDiceValues[1]);
        }
    } else {
        dice.Roll();
    }
    // The faces show at once, and the rattle is heard before play goes on: a click on
    // the dice must be seen to roll them, also where no sound can be heard.
    dice.Draw();
    if (!IsLogical())
        board_internal::PlaySound(3, 6);
}

int Board::OpeningRoll()
{
    if (!IsLogical()) {
        board_internal::PlaySound(3, 0);
        board_internal::WaitTicks(5);
    }
    const int result = dice.OpeningRoll();
    if (sameDiceRule) {
        sameDiceTurn = 0;
        StoreSameDice();
    }
    dice.Draw();
    return result;
}

bool Board::SetDiceString(const char* text)
{
    if (!dice.FromString(text))
        return false;
    // Stored even while the same-dice rule is off; a refused text returns earlier and leaves the
    // stored values alone.
    StoreSameDice();
    return true;
}

void Board::ToggleDiceSide()
{
    dice.ToggleSide();
    dice.Blank(true);
}

void Board::DealDominoes(bool withCharacter, bool draw, const char* text)
{
    // A given text replaces the deal entirely: nothing is dealt or drawn here, whatever draw says.
    if (text) {
        if (withCharacter)
            dominoes.SetLetter(false);
        SetDominoesString(text);
        return;
    }
    dominoes.Deal(!rules.present || rules.sameDice);
    if (!draw)
        return;
    for (int i = 0; i < Dominoes::kPerRow; ++i) {
        DrawDomino(0, i);
        DrawDomino(1, i);
        if (!IsLogical()) {
            board_internal::PlaySound(5, 0);
            board_internal::WaitTicks(2);
        }
    }
}

int Board::TakeDomino(int row, int i)
{
    // An index out of range or an empty place changes nothing; the caller still learns the first
    // domino left. The row is not checked here.
    if (i < 0 || i >= Dominoes::kPerRow || dominoes.Get(row, i) == -1)
        return dominoes.FirstLeft();
    const int code = dominoes.Get(row, i);
    dice.ToggleSide();
    // A code from 0 to 35 holds two numbers in base six: code 8 gives 8 % 6 + 1 = 3 and 8 / 6 + 1
    // = 2.
    dice.SetDice(code % 6 + 1, code / 6 + 1);
    dice.Draw();
    // Marked as taken before the redraw and before FirstLeft looks for the next domino.
    dominoes.Set(row, i, Dominoes::kTaken);
    DrawDomino(row, i);
    return dominoes.FirstLeft();
}

int32_t Board::DominoRowX(int row) const
{
    // Flipping and swapping each exchange the two columns, so both together cancel out.
    int r = row == 0 ? 0 : 1;
    if (flipped)
        r ^= 1;
    if (sidesSwapped)
        r ^= 1;
    return dominoes.rowX[r];
}

int Board::DominoAt(int row, int32_t px, int32_t py, bool any) const
{
    const int32_t rowX = DominoRowX(row);
    if (px < rowX || px >= rowX + dominoes.dominoWidth)
        return -1;
    for (int i = 0; i < Dominoes::kPerRow; ++i) {
        // Edges are half-open and the gap belongs to no domino: with top 100, height 40 and gap
        // 10, a py of 139 is domino 0, 140 to 149 is none and 150 is domino 1.
        const int32_t top = dominoes.top + i * (dominoes.dominoHeight + dominoes.gap);
        if (py >= top && py < top + dominoes.dominoHeight)
            return (any || dominoes.Get(row, i) != -1) ? i : -1;
    }
    return -1;
}

void Board::DrawDomino(int row, int i)
{
    if (painter && !IsLogical())
        painter->DrawDomino(row, i);
}

void Board::DrawDominoes()
{
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < Dominoes::kPerRow; ++i)
            if (dominoes.Get(row, i) != -1)
                DrawDomino(row, i);
}
