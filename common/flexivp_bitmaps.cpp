// The drawing window's bitmap cache and picture loading.
#include <new>
#include <string>

#include "common/flexivp.h"
#include "common/fvbitmap.h"
#include "common/helpers.h"
#include "common/syshelpers.h"
#include "platform/files.h"
#include "platform/image.h"

using platform::Bitmap;
using platform::Palette;

// The flag set here decides whether LoadBitmap accepts any kind of picture other than Bmp.
void FlexiViewPort::LoadImageLib()
{
    // The readers are built in; the test hook can make them count as missing.
    if (!platform::IsImageLibraryAvailable()) {
        Warning("Couldn't load ImageLib!");
        imageLibLoaded = false;
        return;
    }
    imageLibLoaded = true;
}

std::string FlexiViewPort::ResolveImagePath(const char* name) const
{
    if (!name)
        return std::string();
    std::string path;
    // An empty directory counts as none (it would otherwise read from the root).
    const bool useDirectory =
        hasImageDirectory && !imageDirectory.empty() && StrCompare(imageDirectory.c_str(), "<void>") != 0;
    if (!platform::IsAbsolutePath(name) && useDirectory) {
        path = imageDirectory;
        const char last = path.back();
        if (last != '\\' && last != '/')
            path += '/';
    }
    path += name;
    // 255 characters still pass; from 256 on the result is empty, which LoadBitmap refuses as too
    // short.
    if (path.size() > size_t(kMaxPath - 1))
        return std::string();
    // One separator throughout gives a file the same cache key however its path was typed.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

FVBitmap* FlexiViewPort::FindCachedBitmap(const char* name)
{
    if (!name)
        return nullptr;
    const std::string path = ResolveImagePath(name);
    // New entries go in at the front, so of several matches the newest is returned.
    for (const auto& entry : bitmapCache) {
        // Loaded pictures are keyed by the path they came from, so that the same name in
        // another folder is another picture.
        const bool match =
            entry->keyedByPath ? !path.empty() && entry->HasKey(path.c_str()) : entry->HasKey(name);
        if (match)
            return entry.get();
    }
    return nullptr;
}

FVBitmap* FlexiViewPort::FindCachedEntry(const Bitmap* bitmap)
{
    if (!bitmap)
        return nullptr;
    for (const auto& entry : bitmapCache)
        if (entry->bitmap.get() == bitmap)
            return entry.get();
    return nullptr;
}

void FlexiViewPort::AddToCache(std::unique_ptr<FVBitmap> entry)
{
    if (entry)
        bitmapCache.push_front(std::move(entry));
}

bool FlexiViewPort::RemoveBitmap(const Bitmap* bitmap)
{
    if (!bitmap)
        return false;
    for (auto it = bitmapCache.begin(); it != bitmapCache.end(); ++it) {
        if ((*it)->bitmap.get() == bitmap) {
            // Only the cache's share goes: holders of the picture keep theirs.
            bitmapCache.erase(it);
            return true;
        }
    }
    return false;
}

// Compares addresses without reading through entry, so a pointer whose entry is already gone does
// no harm unless the address is in use again. After true, entry is deleted.
bool FlexiViewPort::RemoveCachedEntry(FVBitmap* entry)
{
    for (auto it = bitmapCache.begin(); it != bitmapCache.end(); ++it) {
        if (it->get() == entry) {
            bitmapCache.erase(it);
            return true;
        }
    }
    return false;
}

// Pointers got from GetBitmap stay good only where something else, such as lastLoaded or
// backgroundBitmap, still shares the picture.
void FlexiViewPort::FlushBitmaps()
{
    bitmapCache.clear();
}

// Does not look in the cache, so loading a name twice adds a second entry in front of the first;
// GetSharedBitmap makes the check beforehand.
bool FlexiViewPort::LoadBitmap(const char* name)
{
    // Cleared first, so that after a failure it never shows an earlier picture.
    lastLoaded.reset();
    if (!name)
        return false;
    const std::string path = ResolveImagePath(name);
    if (path.size() < 3)
        return false;
    if (!platform::FileExists(path) || platform::IsFolder(path))
        return false;
    const platform::ImageKind kind = platform::ImageKindFromPath(path);
    switch (kind) {
    case platform::ImageKind::Unknown:
    case platform::ImageKind::Pcd:
    case platform::ImageKind::Tif:
        return false;
    case platform::ImageKind::Bmp:
        break;
    default:
        if (!imageLibLoaded)
            return false;
        break;
    }
    try {
        std::optional<platform::Picture> picture = platform::DecodePicture(path, kind);
        if (!picture || picture->bitmap.IsNull())
            return false;
        auto bitmap = std::make_shared<Bitmap>(std::move(picture->bitmap));
        // A true-colour display: every entry's palette is the inert default one.
        auto entryPalette = std::make_shared<Palette>(
            paletteDisplay && !picture->palette.IsEmpty() ? std::move(picture->palette) : Palette::Default());
        lastLoaded = bitmap;
        // Replaces the palette that came with the atlas, until SetGraphics or another load sets it
        // again.
        palette = entryPalette;
        AddToCache(std::make_unique<FVBitmap>(name, bitmap, entryPalette, path.c_str()));
        return true;
    } catch (const std::bad_alloc&) {
        // The picture may already have been stored when making the cache entry runs out of memory,
        // so it is dropped again to agree with the result false.
        lastLoaded.reset();
        Warning("Out of memory!");
        return false;
    } catch (const platform::GdiError&) {
        lastLoaded.reset();
        return false;
    }
}

std::shared_ptr<Bitmap> FlexiViewPort::GetSharedBitmap(const char* name)
{
    if (!name)
        return nullptr;
    // A hit leaves lastLoaded and the window's palette untouched; only a real load changes them.
    if (FVBitmap* const cached = FindCachedBitmap(name))
        return cached->bitmap;
    if (!LoadBitmap(name))
        return nullptr;
    return lastLoaded;
}

Bitmap* FlexiViewPort::GetBitmap(const char* name)
{
    // The temporary share ends with this statement, and the cache entry is what keeps the picture
    // alive for the caller.
    return GetSharedBitmap(name).get();
}
