/*
 * Tests an atlas that stores rectangles and colours under names, finds them by name and variant
 * number, and saves them to a text file and loads them again. Repeated adds of one name get
 * numbered names such as "Dice_6", and lookups build the same names, so the order of adding
 * decides which variant a number reaches. New chunks go to the front, so the newest of two equal
 * names is the one found. The last test puts the program's own piece table over the shipped
 * picture and checks that the two fit together.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/graphics.h"
#include "common/idf.h"
#include "platform/image.h"
#include "resources/atlas_table.h"

using platform::Color;
using platform::Rect;

namespace {

// A folder of its own for the files a test writes.
class AtlasFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep test runs that go on at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("varnley_graphics_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string File(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

TEST(GraphicsLoaderTest, FramesOfOneNameAreVariantsInTheOrderAdded)
{
    GraphicsLoader atlas;
    // AddRect takes a place and a size, while Rect holds edges: the seventh frame, x 60, y 5, 8
    // wide and 9 high, becomes (60, 5, 68, 14).
    for (int i = 0; i < 7; ++i)
        atlas.AddRect("Dice", 10 * i, 5, 8, 9);
    EXPECT_EQ(atlas.ChunkCount(), 7);
    EXPECT_EQ(atlas.GetRect("Dice", 6), Rect(60, 5, 68, 14));
    // Variant 6 of "Dice" is stored as "Dice_6", so asking for that name as variant 0 reaches the
    // same chunk.
    EXPECT_EQ(atlas.GetRect("dice_6", 0), Rect(60, 5, 68, 14)) << "case is ignored";
    EXPECT_EQ(atlas.GetRect("DICE", 0), Rect(0, 5, 8, 14));
    EXPECT_EQ(atlas.GetRect("Dice", 7), Rect());
    EXPECT_FALSE(atlas.Has("Dice", 7));
    EXPECT_EQ(atlas.CountVariants("Dice"), 7);
    EXPECT_EQ(atlas.CountVariants("Nothing"), 0);
    // Newest at the front.
    EXPECT_EQ(atlas.GetRectByIndex(0), Rect(60, 5, 68, 14));
    EXPECT_EQ(atlas.GetRectByIndex(6), Rect(0, 5, 8, 14));
    // An index past either end gives the empty rectangle, as an unknown name does.
    EXPECT_EQ(atlas.GetRectByIndex(7), Rect());
    EXPECT_EQ(atlas.GetRectByIndex(-1), Rect());
}

TEST(GraphicsLoaderTest, VariantOffsetShiftsEveryLookupOfTheName)
{
    GraphicsLoader atlas;
    atlas.AddRect("Scroll", 0, 0, 15, 7);
    atlas.AddRect("Scroll", 0, 7, 15, 7);
    atlas.AddRect("Scroll", 0, 14, 15, 7);
    // The offset is added to the requested number: variant 0 now means "Scroll_1", the rectangle
    // starting at y 7, and variant 1 means "Scroll_2". The first rectangle is no longer reached
    // under the plain name.
    ASSERT_NE(atlas.SetVariantOffset("Scroll", 1), nullptr);
    EXPECT_EQ(atlas.GetRect("Scroll", 0), Rect(0, 7, 15, 14));
    EXPECT_EQ(atlas.GetRect("Scroll", 1), Rect(0, 14, 15, 21));
    EXPECT_STREQ(atlas.MakeVariantName("Scroll", 0), "Scroll_1");
    EXPECT_EQ(atlas.SetVariantOffset("Missing", 1), nullptr);
}

TEST(GraphicsLoaderTest, HundredAndFirstAddReusesTheLastVariantName)
{
    GraphicsLoader atlas;
    for (int i = 0; i < 100; ++i)
        atlas.AddRect("Piece", i, 0, 1, 1);
    EXPECT_EQ(atlas.GetRect("Piece_99", 0), Rect(99, 0, 100, 1));
    // Suffixes stop at 99, so this add takes "Piece_99" a second time. The chunk count grows to
    // 101, while the number of variants stays at 100.
    atlas.AddRect("Piece", 500, 0, 2, 2);
    EXPECT_EQ(atlas.ChunkCount(), 101);
    EXPECT_EQ(atlas.GetRect("Piece_99", 0), Rect(500, 0, 502, 2)) << "the newer chunk hides the older";
    EXPECT_EQ(atlas.CountVariants("Piece"), 100);
}

TEST(GraphicsLoaderTest, ColoursAndColourTables)
{
    GraphicsLoader atlas;
    atlas.AddColour("BackgroundColour", Color(0xC0C0C0));
    EXPECT_EQ(atlas.GetColour("backgroundcolour").Value(), 0xC0C0C0u);
    // A missing colour gives 0, which is also the value of black, so the value alone cannot tell a
    // caller that the name is unknown.
    EXPECT_EQ(atlas.GetColour("Missing").Value(), 0u);
    EXPECT_EQ(atlas.GetRect("BackgroundColour"), Rect()) << "a colour has no rectangle";
    EXPECT_EQ(atlas.GetPiece("BackgroundColour"), nullptr);

    atlas.AddColourRGB("Shade", 1, 2, 3);
    atlas.AddColourRGB("Shade", 4, 5, 6);
    const auto table = atlas.GetColourTable("Shade");
    ASSERT_NE(table, nullptr);
    // The first byte is the number of colours, followed by three bytes for each in the order
    // added: 2, then 1 2 3, then 4 5 6.
    const uint8_t expected[] = {2, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(table[size_t(i)], expected[i]) << i;
    EXPECT_EQ(atlas.GetColourTable("None"), nullptr);
}

TEST(GraphicsLoaderTest, PieceCarriesTheBitmapAndPlace)
{
    GraphicsLoader atlas;
    atlas.SetBitmap(std::make_shared<platform::Bitmap>(64, 32));
    atlas.AddRect("Cube", 8, 4, 20, 10);
    // Zero width makes this rectangle empty.
    atlas.AddRect("Flat", 8, 4, 0, 10);
    const GraphicsLoader::Piece* piece = atlas.GetPiece("cube");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->bitmap, atlas.GetBitmap());
    EXPECT_EQ(piece->x, 8);
    EXPECT_EQ(piece->y, 4);
    EXPECT_EQ(piece->width, 20);
    EXPECT_EQ(piece->height, 10);
    EXPECT_EQ(atlas.GetPiece("Flat"), nullptr) << "an empty rectangle gives no piece";
    EXPECT_EQ(atlas.GetPiece("Nope"), nullptr);
}

TEST(GraphicsLoaderTest, LongNamesAreCutInTheVariantBuffer)
{
    GraphicsLoader atlas;
    const std::string name(200, 'n');
    const char* built = atlas.MakeVariantName(name.c_str(), 3);
    // 200 letters do not fit, so the text fills the buffer up to the place of its terminator and
    // the suffix is lost.
    EXPECT_EQ(std::string(built).size(), size_t(GraphicsLoader::kVariantNameSize - 1));
    // The buffer's own text as the name.
    atlas.MakeVariantName("Short", 2);
    // The inner call returns the buffer that the outer call writes to, so source and target
    // overlap. The name must be taken in before it is overwritten, or "Short_2" would be damaged.
    EXPECT_STREQ(atlas.MakeVariantName(atlas.MakeVariantName("Short", 2), 1), "Short_2_1");
}

TEST_F(AtlasFileTest, SaveAndLoadKeepOrderValuesAndTheVisibleReusedName)
{
    GraphicsLoader atlas;
    atlas.AddRect("Board", 0, 0, 400, 300);
    atlas.AddRect("Dice", 1, 2, 3, 4);
    atlas.AddRect("Dice", 5, 6, 7, 8);
    atlas.AddColour("BackgroundColour", Color(0xC0C0C0));
    // The last two adds, x 99 and x 100, share the name "Many_99", and the newer one hides the
    // other.
    for (int i = 0; i < 101; ++i)
        atlas.AddRect("Many", i, 0, 1, 1);
    const std::string path = File("atlas.idf");
    ASSERT_TRUE(atlas.Save(path.c_str()));

    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Colours are stored as decimal parts, 0xC0 being 192. Rectangles are stored as place and
    // size, so the second die reads "5 6 7 8" and not as edges.
    EXPECT_NE(text.find("192 192 192"), std::string::npos);
    EXPECT_NE(text.find("5 6 7 8"), std::string::npos);

    GraphicsLoader loaded(path.c_str());
    EXPECT_EQ(loaded.GetRect("Board"), Rect(0, 0, 400, 300));
    EXPECT_EQ(loaded.GetRect("Dice", 1), Rect(5, 6, 12, 14));
    EXPECT_EQ(loaded.GetColour("BackgroundColour").Value(), 0xC0C0C0u);
    EXPECT_EQ(loaded.GetRect("Many_99"), Rect(100, 0, 101, 1)) << "the visible chunk of the shared name";
    // Rectangles come back in the order they were added.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.GetRectByIndex(loaded.ChunkCount() - 1 - i),
                  atlas.GetRectByIndex(atlas.ChunkCount() - 1 - i))
            << i;
}

TEST_F(AtlasFileTest, FailuresLeaveTheAtlasEmpty)
{
    GraphicsLoader noName;
    // No path was given here or at construction, so both calls have nothing to work on and report
    // failure.
    EXPECT_FALSE(noName.Save());
    EXPECT_FALSE(noName.Load());

    const std::string damaged = File("damaged.idf");
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "not an IDF file at all";
    }
    // The constructor has no return value, so an empty atlas is the sign that loading failed.
    GraphicsLoader fromDamaged(damaged.c_str());
    EXPECT_EQ(fromDamaged.ChunkCount(), 0);
    EXPECT_FALSE(fromDamaged.Has("anything"));

    // A save into a folder that does not exist fails and says so.
    GraphicsLoader atlas;
    atlas.AddRect("A", 0, 0, 1, 1);
    EXPECT_FALSE(atlas.Save(File("no/such/folder/atlas.idf").c_str()));
}

TEST(GraphicsLoaderTest, ProgramAtlasOverTheShippedBitmap)
{
    auto picture =
        platform::DecodePicture(std::string(VARNLEY_SOURCE_DIR) + "/data/bg16.png", platform::ImageKind::Png);
    // Must stop the test on failure, because the picture is dereferenced below.
    ASSERT_TRUE(picture.has_value());
    GraphicsLoader atlas;
    atlas.SetBitmap(std::make_shared<platform::Bitmap>(std::move(picture->bitmap)));
    for (const AtlasPiece& piece : MainAtlasPieces())
        for (int f = 0; f < piece.frameCount; ++f)
            atlas.AddRect(piece.name, piece.frames[f].x, piece.frames[f].y, piece.frames[f].width,
                          piece.frames[f].height);
    EXPECT_EQ(atlas.ChunkCount(), AtlasRectangleCount(MainAtlasPieces()));
    for (const AtlasPiece& piece : MainAtlasPieces()) {
        // Holds only while a piece has at most 100 frames, since later ones would share the suffix
        // 99 and not be counted.
        EXPECT_EQ(atlas.CountVariants(piece.name), piece.frameCount) << piece.name;
        // Indexing the last frame needs at least one frame in the piece.
        const AtlasRect last = piece.frames[piece.frameCount - 1];
        EXPECT_EQ(atlas.GetRect(piece.name, piece.frameCount - 1),
                  Rect(last.x, last.y, last.Right(), last.Bottom()))
            << piece.name;
        const Rect r = atlas.GetRect(piece.name);
        // Only the first frame of each piece is held against the picture. The right and bottom
        // edges lie just outside the rectangle, so they may equal the width and height.
        EXPECT_LE(r.right, atlas.GetBitmap()->Width()) << piece.name;
        EXPECT_LE(r.bottom, atlas.GetBitmap()->Height()) << piece.name;
    }
}

} // namespace
