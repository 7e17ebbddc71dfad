#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/gdi.h"

// One entry of a drawing window's bitmap cache: a loaded picture with its palette.
// The entry's bitmap and palette are shared: whoever received them from the cache
// (an atlas, the window's palette) keeps them alive after the entry is removed.
class FVBitmap
{
public:
    // name: as asked for; path: the full path it was read from, the cache key. An
    // empty path keys the entry by its name.
    FVBitmap(const char* name, std::shared_ptr<platform::Bitmap> bitmap,
             std::shared_ptr<platform::Palette> palette, const char* path = nullptr);
    // Takes the bitmap and palette over.
    FVBitmap(const char* name, std::unique_ptr<platform::Bitmap> bitmap,
             std::unique_ptr<platform::Palette> palette, const char* path = nullptr);
    ~FVBitmap();
    FVBitmap(const FVBitmap&) = delete;
    FVBitmap& operator=(const FVBitmap&) = delete;

    // Keys equal ignoring ASCII case.
    bool operator==(const FVBitmap& other) const;
    bool HasKey(const char* key) const;

    const char* Name() const { return name.c_str(); }
    const char* Key() const { return key.c_str(); }
    platform::Bitmap* GetBitmap() const { return bitmap.get(); }
    platform::Palette* GetPalette() const { return palette.get(); }

    std::shared_ptr<platform::Bitmap> bitmap;
    std::shared_ptr<platform::Palette> palette;
    std::string name;
    std::string key; // the full path, or the name when it was made without one
    bool keyedByPath = false;
};
