/*
 * Looks up, adds, loads and saves the named rectangles and colours of one bitmap, kept in a list.
 * Lookups build a key from the name and frame number and compare it with the stored names; adds
 * build keys the same way to find a free one. A built key lives in one buffer of the object, so it
 * must be used or copied before the next one is built. Loading goes through the same adds and
 * leaves chunks already held in place.
 */
#include "common/graphics.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/fstring.h"
#include "common/helpers.h"
#include "common/idf.h"

using platform::Color;
using platform::Rect;

// ---------------------------------------------------------------- GraphicsChunk

GraphicsChunk::GraphicsChunk(const char* chunkName, int32_t x, int32_t y, int32_t width, int32_t height)
    : left(x), top(y), right(x + width), bottom(y + height), name(chunkName ? chunkName : ""), type(Rectangle)
{}

GraphicsChunk GraphicsChunk::ForColour(const char* chunkName, uint8_t r, uint8_t g, uint8_t b)
{
    GraphicsChunk chunk;
    chunk.name = chunkName ? chunkName : "";
    chunk.type = Colour;
    chunk.red = r;
    chunk.green = g;
    chunk.blue = b;
    return chunk;
}

bool GraphicsChunk::operator==(const GraphicsChunk& other) const
{
    return type == other.type && StrCompare(name.c_str(), other.name.c_str()) == 0;
}

bool GraphicsChunk::operator<(const GraphicsChunk& other) const
{
    // StrCompare is positive when its first text sorts first, so names ascend: "bat" is less than
    // "cat".
    return StrCompare(name.c_str(), other.name.c_str()) > 0;
}

// ---------------------------------------------------------------- GraphicsLoader

GraphicsLoader::GraphicsLoader(const char* file)
{
    if (file) {
        fileName = file;
        if (!Load(file))
            chunkCount = 0;
    }
}

GraphicsLoader::~GraphicsLoader() = default;

GraphicsChunk* GraphicsLoader::FindExact(const char* name)
{
    if (!name)
        return nullptr;
    // The newest chunk is at the front, so of two chunks with one name the later one is found and
    // hides the other.
    for (GraphicsChunk& chunk : chunks)
        if (StrCompare(chunk.name.c_str(), name) == 0)
            return &chunk;
    return nullptr;
}

const char* GraphicsLoader::MakeVariantName(const char* name, int variant)
{
    // The offset comes from the chunk stored under the bare name. With offset 4 on "walk", variant
    // 1 looks for "walk_5" and variant 0 for "walk_4"; a sum of 0 means the bare name.
    if (const GraphicsChunk* const stored = FindExact(name))
        variant += stored->variantOffset;
    if (variant == 0)
        return name;
    // Cut safely: the buffer holds 63 characters. The name may be the buffer itself.
    char built[kVariantNameSize];
    std::snprintf(built, sizeof built, "%s_%d", name ? name : "", variant);
    std::memcpy(variantName, built, sizeof built);
    return variantName;
}

GraphicsChunk* GraphicsLoader::Find(const char* name, int variant, bool useVariant)
{
    const char* const key = useVariant ? MakeVariantName(name, variant) : name;
    return FindExact(key);
}

Rect GraphicsLoader::GetRect(const char* name, int variant)
{
    const GraphicsChunk* const chunk = Find(name, variant);
    return chunk ? chunk->GetRect() : Rect();
}

Color GraphicsLoader::GetColour(const char* name, int variant)
{
    const GraphicsChunk* const chunk = Find(name, variant);
    return chunk ? chunk->GetColour() : Color();
}

bool GraphicsLoader::Has(const char* name, int variant)
{
    return Find(name, variant) != nullptr;
}

int GraphicsLoader::CountVariants(const char* name)
{
    int n = 0;
    // Stops at the first gap: with "walk", "walk_1" and "walk_3" stored and no offset the answer
    // is 2.
    while (Has(name, n))
        ++n;
    return n;
}

GraphicsLoader::Piece* GraphicsLoader::GetPiece(const char* name, int variant)
{
    const Rect r = GetRect(name, variant);
    // Only the width is tested. A colour chunk has a zero rectangle, so it gives null just as a
    // missing name does.
    if (r.right == r.left)
        return nullptr;
    piece.bitmap = bitmap.get();
    piece.palette = palette.get();
    piece.x = r.left;
    piece.y = r.top;
    piece.width = r.Width();
    piece.height = r.Height();
    return &piece;
}

std::unique_ptr<uint8_t[]> GraphicsLoader::GetColourTable(const char* name)
{
    const int n = CountVariants(name);
    if (n == 0 || n >= 1000)
        return nullptr;
    // Two colours take 7 bytes: the count, then red, green and blue at 1 to 3 and at 4 to 6.
    auto table = std::make_unique<uint8_t[]>(size_t(3 * n + 1));
    table[0] = uint8_t(n);
    for (int i = 0; i < n; ++i) {
        const Color c = GetColour(name, i);
        table[size_t(1 + 3 * i)] = uint8_t(c.Red());
        table[size_t(2 + 3 * i)] = uint8_t(c.Green());
        table[size_t(3 + 3 * i)] = uint8_t(c.Blue());
    }
    return table;
}

Rect GraphicsLoader::GetRectByIndex(int index) const
{
    if (index < 0)
        return Rect();
    // Colours count too and answer a zero rectangle. Since adds go to the front, each add moves
    // the older chunks up by one index.
    for (const GraphicsChunk& chunk : chunks)
        if (index-- == 0)
            return chunk.GetRect();
    return Rect();
}

bool GraphicsLoader::AddChunk(GraphicsChunk chunk, const char* name)
{
    // For number 0 MakeVariantName hands back this very pointer, and a std::string must not be
    // built from null.
    if (!name)
        name = "";
    std::string chosen;
    // With "tree" and "tree_1" stored the next one becomes "tree_2". When all 100 names are taken
    // the loop ends with the last one still in chosen, and the new chunk hides the older one of
    // that name.
    for (int n = 0; n < kMaxVariants; ++n) {
        chosen = MakeVariantName(name, n);
        if (!FindExact(chosen.c_str()))
            break;
    }
    chunk.name = chosen;
    chunks.push_front(std::move(chunk));
    ++chunkCount;
    return true;
}

bool GraphicsLoader::AddRect(const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return AddChunk(GraphicsChunk(name, x, y, width, height), name);
}

bool GraphicsLoader::AddColour(const char* name, Color colour)
{
    return AddColourRGB(name, uint8_t(colour.Red()), uint8_t(colour.Green()), uint8_t(colour.Blue()));
}

bool GraphicsLoader::AddColourRGB(const char* name, uint8_t r, uint8_t g, uint8_t b)
{
    return AddChunk(GraphicsChunk::ForColour(name, r, g, b), name);
}

// Takes the exact name, with no number added. Save does not write offsets.
GraphicsChunk* GraphicsLoader::SetVariantOffset(const char* name, int32_t offset)
{
    GraphicsChunk* const chunk = FindExact(name);
    if (chunk)
        chunk->variantOffset = offset;
    return chunk;
}

bool GraphicsLoader::Save(const char* file)
{
    const std::string target = file ? std::string(file) : fileName;
    if (target.empty())
        return false;
    IDF document;
    // Oldest first, so that Load (which adds at the front) rebuilds the same order and
    // a key shared by a reused name_99 keeps the visible chunk's value.
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
        std::string value;
        const char* section;
        if (it->type == GraphicsChunk::Rectangle) {
            section = "Chunk";
            // Width and height are written, not the far corner, because Load passes the four
            // numbers to AddRect: left 10 and right 42 give 10 and 32.
            value = std::to_string(it->left) + " " + std::to_string(it->top) + " " +
                    std::to_string(it->right - it->left) + " " + std::to_string(it->bottom - it->top);
        } else {
            section = "Colour";
            value =
                std::to_string(it->red) + " " + std::to_string(it->green) + " " + std::to_string(it->blue);
        }
        document.SetInSection(section, it->name.c_str(), IDF::String, value.c_str(),
                              uint32_t(value.size() + 1));
    }
    return document.WriteText(target.c_str());
}

namespace {

// Reads up to count integers of a value text; missing ones are 0.
void ReadInts(const char* text, int* out, int count)
{
    FString value = FString::FromText(text ? text : "");
    for (int i = 0; i < count; ++i) {
        const char* const word = value.NextWord();
        out[i] = word ? std::atoi(word) : 0;
    }
}

// The first word of a key.
std::string FirstWord(const char* key)
{
    FString text = FString::FromText(key ? key : "");
    const char* const word = text.NextWord();
    return word ? std::string(word) : std::string();
}

} // namespace

bool GraphicsLoader::Load(const char* file)
{
    const std::string source = file ? std::string(file) : fileName;
    if (source.empty())
        return false;
    IDF document;
    if (!document.FromFile(source.c_str()))
        return false;
    int entries = 0;
    // entries runs on through both loops, so rectangles and colours share the limit of 1000, while
    // n starts at 1 for each section.
    for (int n = 1; entries < kMaxLoadedEntries; ++n, ++entries) {
        const IDF::Chunk* const entry = document.FindNth("Chunk", n);
        if (!entry)
            break;
        int v[4];
        ReadInts(entry->GetString(), v, 4);
        const std::string name = FirstWord(entry->GetName());
        // A stored name already has its number, and AddRect keeps it while it is free; a second
        // "tree_1" would become "tree_1_1".
        AddRect(name.c_str(), v[0], v[1], v[2], v[3]);
    }
    for (int n = 1; entries < kMaxLoadedEntries; ++n, ++entries) {
        const IDF::Chunk* const entry = document.FindNth("Colour", n);
        if (!entry)
            break;
        int v[3];
        ReadInts(entry->GetString(), v, 3);
        const std::string name = FirstWord(entry->GetName());
        // Only the low byte of each number is kept, so 300 becomes 44.
        AddColourRGB(name.c_str(), uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]));
    }
    return true;
}
