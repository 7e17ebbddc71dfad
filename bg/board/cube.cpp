/*
 * Holds the doubling cube's owner, value and place on screen, and builds the question put to a
 * player who is offered a double. The value is kept as an exponent: index -1 is a cube of 1, and
 * index n is 2 shifted left by n. The owner also decides the vertical position, so doubling and
 * reading from text recompute it through UpdatePosition.
 */
#include "bg/board/cube.h"

#include <cstring>

Cube::Cube(FlexiViewPort*, GraphicsLoader*) : hasPictures_(true)
{
    Reset();
}

Cube::Cube()
{
    Reset();
}

std::unique_ptr<Cube> Cube::FromCube(const Cube& other)
{
    auto cube = std::make_unique<Cube>();
    cube->CopyValues(other);
    return cube;
}

Cube::~Cube() = default;

void Cube::CopyValues(const Cube& other)
{
    owner_ = other.owner_;
    valueIndex_ = other.valueIndex_;
}

std::unique_ptr<BoardCube> Cube::CloneLogical() const
{
    return FromCube(*this);
}

void Cube::CopyValuesFrom(const BoardCube& source)
{
    if (const auto* cube = dynamic_cast<const Cube*>(&source)) {
        CopyValues(*cube);
        return;
    }
    // Another kind of cube exposes only owner and value, so the index is rebuilt by halving: 8
    // takes three steps to reach 1, raising the index from -1 to 2.
    owner_ = source.GetOwner();
    valueIndex_ = -1;
    for (int32_t value = source.GetValue(); value > 1 && valueIndex_ < kMaxValueIndex; value >>= 1)
        ++valueIndex_;
}

void Cube::Reset()
{
    owner_ = kCentre;
    y_ = yCentre_;
    valueIndex_ = -1;
    shown_ = false;
}

void Cube::SetPlacement(int32_t x, int32_t yPlayer2, int32_t yPlayer1, int32_t yCentre, int32_t size)
{
    x_ = x;
    yPlayer2_ = yPlayer2;
    yPlayer1_ = yPlayer1;
    yCentre_ = yCentre;
    width_ = height_ = size;
    // Has to follow the assignments above, as it picks one of the three new heights by owner.
    UpdatePosition();
    shown_ = false;
}

void Cube::UpdatePosition()
{
    if (owner_ == kPlayer1)
        y_ = yPlayer1_;
    else if (owner_ == kPlayer2)
        y_ = yPlayer2_;
    else
        y_ = yCentre_;
}

bool Cube::Contains(int32_t px, int32_t py) const
{
    // The right and bottom edges are exclusive, so a cube of size 0 contains no point.
    return px >= x_ && px < x_ + width_ && py >= y_ && py < y_ + height_;
}

void Cube::Hide()
{
    shown_ = false;
}

bool Cube::Double(int32_t doubler)
{
    return DoubleOrBeaver(doubler, false);
}

// Hands the cube to the doubler's opponent and returns false, changing nothing, once the value is
// at its maximum. Whether the doubler may double is not checked here.
bool Cube::DoubleOrBeaver(int32_t doubler, bool beaver)
{
    if (valueIndex_ >= kMaxValueIndex)
        return false;
    owner_ = doubler == kPlayer1 ? kPlayer2 : kPlayer1;
    // A beaver moves two steps at once, so a cube of 2 goes to 8; the cap below stops it from
    // passing the maximum.
    valueIndex_ += beaver ? 2 : 1;
    if (valueIndex_ > kMaxValueIndex)
        valueIndex_ = kMaxValueIndex;
    UpdatePosition();
    Hide();
    return true;
}

int32_t Cube::Value() const
{
    if (valueIndex_ < 0 || valueIndex_ > kMaxValueIndex)
        return 1;
    return 2 << valueIndex_;
}

const char* Cube::ToString()
{
    const int32_t index = valueIndex_ < -1 || valueIndex_ > kMaxValueIndex ? -1 : valueIndex_;
    // The digit is the number of doublings: a cube of 4 has index 1 and is written as 2.
    text_[0] = static_cast<char>('0' + index + 1);
    text_[1] = owner_ == kPlayer1 ? 'B' : owner_ == kPlayer2 ? 'W' : '?';
    text_[2] = '\0';
    return text_;
}

bool Cube::FromString(const char* text)
{
    if (!text || std::strlen(text) != 2)
        return false;
    // Digits 0 to 6 stand for values 1 to 64. Both characters are checked before any field is
    // written, so bad text leaves the cube unchanged.
    if (text[0] < '0' || text[0] > '6')
        return false;
    int32_t owner;
    switch (text[1]) {
    case '?':
        owner = kCentre;
        break;
    case 'B':
        owner = kPlayer1;
        break;
    case 'W':
        owner = kPlayer2;
        break;
    default:
        return false;
    }
    valueIndex_ = text[0] - '0' - 1;
    owner_ = owner;
    UpdatePosition();
    return true;
}

bool CubeOfferAllowsBeaver(const Cube& cube, bool beaversAllowed)
{
    // Index 3 is a cube of 16, and two steps from there reach index 5, which is 64.
    return beaversAllowed && cube.GetValueIndex() <= 3;
}

std::string CubeOfferText(const Cube& cube, const char* offererName)
{
    std::string text = offererName ? (*offererName ? offererName : "<null>") : "<void>";
    text += " offers you the cube at ";
    // The cube has not been turned yet, so the offer names twice its present value: a cube of 1 is
    // offered at 2.
    text += std::to_string(cube.Value() * 2);
    text += "\nDo you accept?";
    return text;
}

CubeResponse OfferCube(const Cube& cube, CubeOfferPrompt& prompt, const char* offererName,
                       bool beaversAllowed)
{
    const std::string text = CubeOfferText(cube, offererName);
    // Only asks; the cube stays as it is and the caller acts on the response. The text pointer is
    // valid only during the call.
    return prompt.Ask(text.c_str(), CubeOfferAllowsBeaver(cube, beaversAllowed));
}
