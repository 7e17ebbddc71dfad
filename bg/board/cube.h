#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bg/board/board.h"

class FlexiViewPort;
class GraphicsLoader;

// A player's answer to an offered double.
enum CubeResponse : int32_t
{
    CubeTake = 0,
    CubeBeaver = 1,
    CubePass = 2,
};

// The doubling cube of a board: value, owner and where it stands. Its text form, the
// CubeString, is two characters: the value digit ('0' for 1 up to '6' for 64) and the
// owner ('B' player 1, 'W' player 2, '?' centre).
class Cube : public BoardCube
{
public:
    static constexpr int32_t kPlayer1 = 0;
    static constexpr int32_t kPlayer2 = 1;
    static constexpr int32_t kCentre = 2;
    static constexpr int32_t kMaxValueIndex = 5; // the cube at 64

    // The cube of a drawn board; the pictures come from the atlas.
    Cube(FlexiViewPort* window, GraphicsLoader* atlas);
    // A cube for a scratch copy of a board: values only, nothing drawn.
    Cube();
    static std::unique_ptr<Cube> FromCube(const Cube& other);
    Cube(const Cube&) = delete;
    Cube& operator=(const Cube&) = delete;
    ~Cube() override;

    void CopyValues(const Cube& other);
    void Reset() override;

    // As the board sees its cube.
    std::unique_ptr<BoardCube> CloneLogical() const override;
    void CopyValuesFrom(const BoardCube& source) override;
    int32_t GetValue() const override { return Value(); }

    void SetPlacement(int32_t x, int32_t yPlayer2, int32_t yPlayer1, int32_t yCentre, int32_t size);
    void UpdatePosition();
    bool Contains(int32_t px, int32_t py) const;
    void Hide();

    // Hands the cube to the other player at twice the value (four times with a beaver).
    // The cube never passes 64: at 64 a double is refused (false, nothing changes) and a
    // beaver that would pass it stops there.
    bool Double(int32_t doubler);
    bool DoubleOrBeaver(int32_t doubler, bool beaver);

    int32_t Value() const;
    int32_t GetValueIndex() const { return valueIndex_; }
    PlayerId GetOwner() const override { return owner_; }
    bool CanDoubleFurther() const { return valueIndex_ < kMaxValueIndex; }

    const char* ToString() override;
    // Refuses a text that is not a well-formed CubeString and then leaves the cube as it was.
    bool FromString(const char* text) override;

    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool HasPictures() const { return hasPictures_; }
    bool IsShown() const { return shown_; }

private:
    int32_t owner_ = kCentre;
    int32_t valueIndex_ = -1;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t yPlayer2_ = 0;
    int32_t yPlayer1_ = 0;
    int32_t yCentre_ = 0;
    bool hasPictures_ = false;
    bool shown_ = false;
    char text_[3] = {};
};

// Asks the human who is offered a double; the shell implements it with the cube offer dialog.
class CubeOfferPrompt
{
public:
    virtual ~CubeOfferPrompt() = default;
    // Shows the text with Accept and Resign, and Beaver when withBeaver; returns the answer.
    virtual CubeResponse Ask(const char* text, bool withBeaver) = 0;
};

// Beavers are offered only when allowed and the cube is at 16 or lower.
bool CubeOfferAllowsBeaver(const Cube& cube, bool beaversAllowed);
// "<name> offers you the cube at <twice the value>\nDo you accept?"
std::string CubeOfferText(const Cube& cube, const char* offererName);
CubeResponse OfferCube(const Cube& cube, CubeOfferPrompt& prompt, const char* offererName,
                       bool beaversAllowed);
