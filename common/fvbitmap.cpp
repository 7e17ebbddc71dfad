/*
 * Keeps a picture and its palette together under one key text, chosen once in the constructor, and
 * both comparisons go by that key alone, not by the shown name or the pictures.
 */
#include "common/fvbitmap.h"

#include "common/helpers.h"

FVBitmap::FVBitmap(const char* entryName, std::shared_ptr<platform::Bitmap> entryBitmap,
                   std::shared_ptr<platform::Palette> entryPalette, const char* path)
    : bitmap(std::move(entryBitmap)), palette(std::move(entryPalette)), name(entryName ? entryName : "")
{
    keyedByPath = path && *path;
    key = keyedByPath ? std::string(path) : name;
}

// Delegates, so both constructors choose the key by the same rule.
FVBitmap::FVBitmap(const char* entryName, std::unique_ptr<platform::Bitmap> entryBitmap,
                   std::unique_ptr<platform::Palette> entryPalette, const char* path)
    : FVBitmap(entryName, std::shared_ptr<platform::Bitmap>(std::move(entryBitmap)),
               std::shared_ptr<platform::Palette>(std::move(entryPalette)), path)
{}

FVBitmap::~FVBitmap() = default;

bool FVBitmap::operator==(const FVBitmap& other) const
{
    return HasKey(other.key.c_str());
}

bool FVBitmap::HasKey(const char* other) const
{
    // A null text matches no entry, even one with an empty key.
    return other && StrCompare(key.c_str(), other) == 0;
}
