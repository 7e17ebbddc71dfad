#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/gdi.h"

// A sprite atlas: one bitmap with its palette and a list of named pieces of it.
// Pictures of several frames share one name: frame v is stored as name_v.

// One named rectangle of an atlas bitmap, or one named colour.
class GraphicsChunk
{
public:
    enum Type
    {
        Rectangle = 0,
        Colour = 1,
        Empty = 2,
    };

    GraphicsChunk() = default;
    GraphicsChunk(const char* name, int32_t x, int32_t y, int32_t width, int32_t height);
    static GraphicsChunk ForColour(const char* name, uint8_t red, uint8_t green, uint8_t blue);

    // Same type and the same name, ASCII case ignored.
    bool operator==(const GraphicsChunk& other) const;
    bool operator<(const GraphicsChunk& other) const;

    const char* Name() const { return name.c_str(); }
    platform::Rect GetRect() const { return platform::Rect(left, top, right, bottom); }
    platform::Color GetColour() const { return platform::Color(red, green, blue); }

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    std::string name;
    int32_t type = Empty;
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    int32_t variantOffset = 0;
};

// The named pieces of one atlas bitmap. The bitmap and palette are shared with the
// drawing window's bitmap cache, so neither dangles when the cache lets go of them.
class GraphicsLoader
{
public:
    // What GetPiece answers; overwritten by each call.
    struct Piece
    {
        platform::Bitmap* bitmap = nullptr;
        platform::Palette* palette = nullptr;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    static constexpr int kMaxVariants = 100;
    static constexpr int kMaxLoadedEntries = 1000;
    static constexpr int kVariantNameSize = 64;

    // With a file name the atlas is read from that IDF file; a failed read leaves it empty.
    explicit GraphicsLoader(const char* fileName = nullptr);
    ~GraphicsLoader();
    GraphicsLoader(const GraphicsLoader&) = delete;
    GraphicsLoader& operator=(const GraphicsLoader&) = delete;

    // name_N (the name itself for variant 0), after the stored chunk's variant offset.
    // The text lives until the next call (or is the caller's name for variant 0).
    const char* MakeVariantName(const char* name, int variant);
    GraphicsChunk* Find(const char* name, int variant = 0, bool useVariant = true);
    // All zero when there is no such piece.
    platform::Rect GetRect(const char* name, int variant = 0);
    // COLORREF of a colour piece; 0 when there is none.
    platform::Color GetColour(const char* name, int variant = 0);
    bool Has(const char* name, int variant = 0);
    // The smallest n for which (name, n) does not exist.
    int CountVariants(const char* name);
    // Null when the rectangle is empty.
    Piece* GetPiece(const char* name, int variant = 0);
    // n, then red, green, blue of (name, 0) .. (name, n - 1); null for none or 1000 or
    // more. The first byte holds n modulo 256.
    std::unique_ptr<uint8_t[]> GetColourTable(const char* name);
    // The index-th chunk from the front; all zero past the end.
    platform::Rect GetRectByIndex(int index) const;

    // Each adds under the first free variant name (name_99 is reused after 100).
    bool AddRect(const char* name, int32_t x, int32_t y, int32_t width, int32_t height);
    bool AddColour(const char* name, platform::Color colour);
    bool AddColourRGB(const char* name, uint8_t red, uint8_t green, uint8_t blue);
    GraphicsChunk* SetVariantOffset(const char* name, int32_t offset);

    // IDF files with the sections "Chunk" and "Colour". Save writes oldest first so that
    // Load rebuilds the same order; false when the file cannot be written.
    bool Save(const char* fileName = nullptr);
    bool Load(const char* fileName = nullptr);

    // The bitmap and palette of the atlas (shared; the owner sets them after making it).
    void SetBitmap(std::shared_ptr<platform::Bitmap> newBitmap) { bitmap = std::move(newBitmap); }
    void SetPalette(std::shared_ptr<platform::Palette> newPalette) { palette = std::move(newPalette); }
    platform::Bitmap* GetBitmap() const { return bitmap.get(); }
    platform::Palette* GetPalette() const { return palette.get(); }
    const std::shared_ptr<platform::Bitmap>& SharedBitmap() const { return bitmap; }
    const std::shared_ptr<platform::Palette>& SharedPalette() const { return palette; }

    int ChunkCount() const { return chunkCount; }
    const std::list<GraphicsChunk>& Chunks() const { return chunks; }

    std::list<GraphicsChunk> chunks; // newest at the front
    int32_t chunkCount = 0;
    std::shared_ptr<platform::Bitmap> bitmap;
    std::shared_ptr<platform::Palette> palette;
    std::string fileName;

private:
    GraphicsChunk* FindExact(const char* name);
    bool AddChunk(GraphicsChunk chunk, const char* name);

    char variantName[kVariantNameSize] = {};
    Piece piece;
};
