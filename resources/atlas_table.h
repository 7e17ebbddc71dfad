#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The pieces of the sprite atlas bitmap ("bg16.png"): one table read both by the
// program, which adds the rectangles to its atlases at start-up, and by the tool that
// draws the bitmap. Plain data, no platform types.

struct AtlasRect
{
    int x, y, width, height;

    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    friend constexpr bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

// A named picture of one or more frames. Added in order, frame v of the name becomes
// name_v (frame 0 the name itself).
struct AtlasPiece
{
    static constexpr int kMaxFrames = 7;

    const char* name;
    int frameCount;
    AtlasRect frames[kMaxFrames];
};

// Size of the atlas bitmap in pixels.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;

// The atlas's one named colour, light grey, as a COLORREF (0x00BBGGRR).
constexpr const char* kAtlasBackgroundColourName = "BackgroundColour";
constexpr uint32_t kAtlasBackgroundColour = 0xC0C0C0;

// The bitmap's files in the data directory: the full-colour one and its 256-colour twin.
constexpr const char* kAtlasFileName = "bg16.png";
constexpr const char* kAtlasPaletteFileName = "bg8.png";

// The main atlas: 79 rectangles in the order in which the program adds them.
std::span<const AtlasPiece> MainAtlasPieces();

// The half-size atlas for board pictures in pages: 50 rectangles over the same bitmap.
std::span<const AtlasPiece> HalfAtlasPieces();

// The number of rectangles (frames) of a list of pieces.
int AtlasRectangleCount(std::span<const AtlasPiece> pieces);

// The piece of that name, compared ignoring ASCII case; null when there is none.
const AtlasPiece* FindAtlasPiece(std::span<const AtlasPiece> pieces, std::string_view name);

// Frame `frame` of the named piece; an all-zero rectangle when either is missing.
AtlasRect AtlasFrame(std::span<const AtlasPiece> pieces, std::string_view name, int frame = 0);
