/*
 * Tests how a view turns picture names into paths, reads the pictures and keeps them in a cache.
 * The fixture gives a test a temporary folder with a small red bitmap; a test points the view's
 * image directory there, asks for names and compares the returned pointers and the cache count. An
 * equal pointer means a cache hit, so files are deleted or written again between calls to tell a
 * hit from a fresh read. Loads that fail must leave no entry behind, and the inherited `boxes`
 * list shows whether they also raised a message.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/flexivp.h"
#include "common/fvbitmap.h"
#include "common/graphics.h"
#include "display_support.h"

using namespace display_test;

namespace {

const std::string kAtlasFile = std::string(VARNLEY_SOURCE_DIR) + "/data/bg16.png";

class BitmapCacheTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        // The base fixture prepares its own state first; an override that left this call out would
        // skip that.
        DisplayTest::SetUp();
        WriteSolidBmp(folder.File("red.bmp"), 4, 3, Color(255, 0, 0));
    }
    void Copy(const std::string& from, const std::string& toName)
    {
        // Without overwrite_existing, copy_file throws when the target is already there. `from` is
        // a full path, while `toName` is relative to the test's folder.
        std::filesystem::copy_file(from, folder.File(toName),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    TempFolder folder;
};

TEST_F(BitmapCacheTest, PathsTakeTheImageDirectoryUnlessAbsolute)
{
    TestViewPort view;
    struct Case
    {
        const char* directory;
        const char* name;
        const char* path;
    };
    // Backslashes become slashes, and a directory that already ends in a separator gets no second
    // one. A drive letter or a leading slash makes a name absolute, so the directory is left out.
    // "<void>" in either case, an empty string and null all mean that there is no directory.
    const Case cases[] = {
        {"pics", "title.png", "pics/title.png"},  {"pics", "a/b.gif", "pics/a/b.gif"},
        {"pics", "a\\b.gif", "pics/a/b.gif"},     {"pics\\", "title.png", "pics/title.png"},
        {"pics/", "title.png", "pics/title.png"}, {"pics", "C:/x/y.jpg", "C:/x/y.jpg"},
        {"pics", "/x/y.jpg", "/x/y.jpg"},         {"<void>", "title.png", "title.png"},
        {"<VOID>", "title.png", "title.png"},     {"", "title.png", "title.png"},
        {nullptr, "title.png", "title.png"},
    };
    for (const Case& c : cases) {
        view.SetImageDirectory(c.directory);
        EXPECT_EQ(view.ResolveImagePath(c.name), c.path)
            << (c.directory ? c.directory : "null") << " " << c.name;
    }
    view.SetImageDirectory("d");
    // "d", the slash and 254 letters make 256 characters, one too many, and the result is empty
    // rather than cut. With 253 letters the path is exactly 255 long and passes.
    EXPECT_EQ(view.ResolveImagePath(std::string(254, 'n').c_str()), "") << "past 255 characters";
    EXPECT_EQ(view.ResolveImagePath(std::string(253, 'n').c_str()).size(), 255u);
    EXPECT_EQ(view.ResolveImagePath(nullptr), "");
}

TEST_F(BitmapCacheTest, TheLastThreeCharactersChooseTheReader)
{
    TestViewPort view;
    view.SetImageDirectory(folder.Folder().c_str());
    // The same BMP bytes go under each of these names, so a different outcome can come only from
    // the name. "copy.tiff" is judged by "iff" and "copy.jpeg" by "peg".
    const char* const bmpNames[] = {"copy.BMP", "copy.tiff", "copy.jpeg", "copy.tif", "copy.pcd", "copy.xyz"};
    for (const char* name : bmpNames)
        Copy(folder.File("red.bmp"), name);
    Copy(kAtlasFile, "atlas.PNG");
    Copy(std::string(VARNLEY_TEST_DATA) + "/pcx/rgb24.pcx", "pic.pcx");
    struct Case
    {
        const char* name;
        bool loads;
    };
    const Case cases[] = {
        {"red.bmp", true},    {"copy.BMP", true},     {"atlas.PNG", true}, {"pic.pcx", true},
        {"copy.tiff", false}, {"copy.jpeg", false},   {"copy.tif", false}, {"copy.pcd", false},
        {"copy.xyz", false},  {"missing.bmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.GetBitmap(c.name) != nullptr, c.loads) << c.name;
    // The four are red.bmp, copy.BMP, atlas.PNG and pic.pcx; the six failed requests added
    // nothing.
    EXPECT_EQ(view.CachedCount(), 4) << "only what loaded is cached";
    EXPECT_EQ(view.GetBitmap(nullptr), nullptr);
    EXPECT_EQ(view.GetBitmap(""), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BitmapCacheTest, WithoutTheLibraryOnlyWindowsBitmapsLoad)
{
    platform::SetImageLibraryAvailableForTest(false);
    TestViewPort view;
    view.SetImageDirectory(folder.Folder().c_str());
    Copy(kAtlasFile, "atlas.png");
    EXPECT_NE(view.GetBitmap("red.bmp"), nullptr);
    EXPECT_EQ(view.GetBitmap("atlas.png"), nullptr);
    // One message in total: the BMP load raised none, and the PNG request failed with this one.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Couldn't load ImageLib!"}));
}

TEST_F(BitmapCacheTest, CaseOfTheNameSharesOneEntryAndRemovalRereads)
{
    TestViewPort view;
    view.SetImageDirectory(folder.Folder().c_str());
    Copy(kAtlasFile, "bg16.png");
    platform::Bitmap* const first = view.GetBitmap("bg16.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 1024);
    EXPECT_EQ(view.lastLoaded.get(), first);
    // With the file gone a fresh read is impossible, so the next request can succeed only through
    // the entry already held.
    std::filesystem::remove(folder.File("bg16.png"));
    EXPECT_EQ(view.GetBitmap("BG16.PNG"), first) << "from the cache, the disk untouched";
    EXPECT_EQ(view.CachedCount(), 1);

    // The file has to be back before the entry is dropped, because the request after the removal
    // reads from disk again.
    Copy(kAtlasFile, "bg16.png");
    EXPECT_TRUE(view.RemoveBitmap(first));
    EXPECT_FALSE(view.RemoveBitmap(first));
    EXPECT_EQ(view.CachedCount(), 0);
    platform::Bitmap* const again = view.GetBitmap("bg16.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(view.CachedCount(), 1);

    FVBitmap* const entry = view.FindCachedBitmap("Bg16.Png");
    ASSERT_NE(entry, nullptr);
    // The entry keeps the spelling it was loaded under, although the lookup was spelled
    // differently.
    EXPECT_STREQ(entry->Name(), "bg16.png");
    EXPECT_TRUE(view.RemoveCachedEntry(entry));
    EXPECT_FALSE(view.RemoveCachedEntry(entry));
}

TEST_F(BitmapCacheTest, PictureThatFailsToDecodeIsNeverCached)
{
    TestViewPort view;
    view.SetImageDirectory(folder.Folder().c_str());
    {
        // The inner block closes the stream, so the bytes are on disk before the view opens the
        // file.
        std::ofstream out(folder.File("broken.png"), std::ios::binary);
        // A correct PNG signature followed by junk: the file exists and starts like a picture, so
        // the failure comes from its contents.
        out << "\x89PNG\r\n\x1a\n this is no picture";
    }
    // The second round would show a leftover of the first, such as an entry holding null.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(view.GetBitmap("broken.png"), nullptr);
        EXPECT_EQ(view.CachedCount(), 0);
        EXPECT_EQ(view.lastLoaded, nullptr);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BitmapCacheTest, SameNameInAnotherFolderIsAnotherPicture)
{
    std::filesystem::create_directories(folder.path / "one");
    std::filesystem::create_directories(folder.path / "two");
    WriteSolidBmp(folder.File("one/logo.bmp"), 2, 2, Color(255, 0, 0));
    WriteSolidBmp(folder.File("two/logo.bmp"), 2, 2, Color(0, 255, 0));
    TestViewPort view;
    view.SetImageDirectory(folder.File("one").c_str());
    platform::Bitmap* const one = view.GetBitmap("logo.bmp");
    ASSERT_NE(one, nullptr);
    view.SetImageDirectory(folder.File("two").c_str());
    platform::Bitmap* const two = view.GetBitmap("logo.bmp");
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    // The green pixel shows that the second picture really came from "two" and is not the red one
    // under a new address.
    EXPECT_EQ(two->GetPixel(0, 0), Color(0, 255, 0));
    // Switching back must find the first entry by its full path. Keyed by "logo.bmp" alone, the
    // two pictures would displace each other.
    view.SetImageDirectory(folder.File("one").c_str());
    EXPECT_EQ(view.GetBitmap("logo.bmp"), one);
    EXPECT_EQ(view.CachedCount(), 2);
}

TEST_F(BitmapCacheTest, HoldersKeepPicturesTheCacheLetsGo)
{
    TestViewPort view;
    ShowWindow(view, 60, 60);
    view.SetImageDirectory(folder.Folder().c_str());
    Copy(kAtlasFile, "bg16.png");

    // The program's way: the atlas takes its bitmap from the window's cache.
    GraphicsLoader atlas;
    atlas.SetBitmap(view.GetSharedBitmap("bg16.png"));
    atlas.AddRect("Corner", 0, 0, 8, 8);
    view.SetGraphics(&atlas, false);
    // Taken before the flush, as the reference for what is drawn afterwards.
    const Color corner = atlas.GetBitmap()->GetPixel(3, 3);

    std::shared_ptr<platform::Palette> palette = view.palette;
    view.FlushBitmaps();
    EXPECT_EQ(view.CachedCount(), 0);
    // The atlas keeps its bitmap alive, so that address cannot be reused, and a picture read anew
    // must have another one.
    EXPECT_EQ(view.GetBitmap("bg16.png") != atlas.GetBitmap(), true) << "read anew, not the atlas's";
    view.RemoveBitmap(view.GetBitmap("bg16.png"));
    // The piece starts at (0, 0) in the atlas and is drawn at (10, 10), so its pixel (3, 3) lands
    // on (13, 13).
    view.DrawGraphic("Corner", 10, 10);
    EXPECT_EQ(view.GetSurface().GetPixel(13, 13), corner) << "the atlas still draws";
    EXPECT_EQ(view.GetSurface().GetPixel(13, 13), view.atlasBitmap->GetPixel(3, 3));
    EXPECT_NE(view.palette, nullptr);
    // The atlas is declared after the view and is destroyed before it, so the view has to let go
    // of the pointer here.
    view.SetGraphics(nullptr, false);
}

TEST(FVBitmapTest, EntriesCompareByTheirKeyIgnoringCase)
{
    const FVBitmap a("Logo.gif", std::make_unique<platform::Bitmap>(1, 1), nullptr, "pics/Logo.gif");
    const FVBitmap b("logo.gif", std::make_unique<platform::Bitmap>(1, 1), nullptr, "PICS/LOGO.GIF");
    const FVBitmap c("logo.gif", std::make_unique<platform::Bitmap>(1, 1), nullptr, "other/logo.gif");
    // Without a fourth argument the name itself serves as the key.
    const FVBitmap byName("logo.gif", std::make_unique<platform::Bitmap>(1, 1), nullptr);
    EXPECT_TRUE(a == b);
    // `c` has the same name as `b`, yet its key names another folder, and only the key counts.
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(byName.HasKey("LOGO.GIF"));
    EXPECT_FALSE(byName.HasKey(nullptr));
    EXPECT_STREQ(a.Name(), "Logo.gif");
}

TEST_F(BitmapCacheTest, EntriesAddedByHandAreFoundByName)
{
    TestViewPort view;
    view.SetImageDirectory(folder.Folder().c_str());
    auto bitmap = std::make_unique<platform::Bitmap>(2, 2);
    // Taken before the move below empties the unique_ptr; it is needed to recognise the bitmap
    // later.
    platform::Bitmap* const raw = bitmap.get();
    view.AddToCache(std::make_unique<FVBitmap>("made.bmp", std::move(bitmap), nullptr));
    // No such file exists in the folder, so the picture can only come from the entry, whose key is
    // the bare name and not a path below the image directory.
    EXPECT_EQ(view.GetBitmap("MADE.bmp"), raw);
    EXPECT_EQ(view.FindCachedEntry(raw), view.FindCachedBitmap("made.bmp"));
}

} // namespace
