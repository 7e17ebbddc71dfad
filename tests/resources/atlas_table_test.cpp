/*
 * Checks the tables of named pictures for the main and the half-size atlas against values written
 * out here, then checks the bitmap files against the tables. The first tests cover order, frame
 * counts, look-up by name and fixed rectangles. Later ones compare the two atlases, test each pair
 * of rectangles for overlap, and read the PNG headers under the source folder. Both atlases use
 * one bitmap, so their rectangles are checked together.
 */
#include "resources/atlas_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Expected
{
    const char* name;
    // How many rectangles the piece has; valid frame numbers run from 0 to one less.
    int frames;
};

// The order in which the program adds the main atlas's pieces; the half-size atlas is
// its first 50 rectangles.
const Expected kMainOrder[] = {
    {"DummyOff2", 1},
    {"DummyOff1", 1},
    {"Off2", 1},
    {"Off1", 1},
    {"Dice", 7},
    {"Top1", 1},
    {"Top2", 1},
    {"Bottom1", 1},
    {"Bottom2", 1},
    {"Bar1", 1},
    {"Bar2", 1},
    {"Counter1", 1},
    {"Counter2", 1},
    {"ShadowCounter1", 1},
    {"ShadowCounter2", 1},
    {"CounterOff1", 1},
    {"CounterOff2", 1},
    {"Cube", 6},
    {"Domino", 1},
    {"DominoFace", 6},
    {"PointUp1", 1},
    {"PointUp2", 1},
    {"PointUp3", 1},
    {"PointUp4", 1},
    {"PointUp5", 1},
    {"PointUp6", 1},
    {"PointDown1", 1},
    {"PointDown2", 1},
    {"PointDown3", 1},
    {"PointDown4", 1},
    {"PointDown5", 1},
    {"PointDown6", 1},
    {"Centre1", 1},
    {"Centre2", 1},
    {"QuestionMark", 1},
    {"Exclaim", 1},
    {"AngledBoard", 1},
    {"HappyFace", 1},
    {"MirelLogo", 1},
    {"DownButton", 2},
    {"UpButton", 2},
    {"Scroll", 3},
    {"ScrollInactive", 3},
    {"ScrollSelected", 3},
    {"Pirate", 1},
    {"DontForget", 1},
    {"BrokenHeart", 1},
    {"Interrogation", 1},
    {"Ok", 1},
    {"Shazam", 1},
    {"PlayBackgammonButton", 1},
    {"HomeButton", 1},
    {"BackwardsButton", 1},
    {"ForwardsButton", 1},
    {"RefreshButton", 1},
};
constexpr size_t kHalfPieces = 34; // DummyOff2 ... Centre2

std::string Lower(std::string s)
{
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Overlap(const AtlasRect& a, const AtlasRect& b)
{
    // The comparisons are strict, so rectangles that only share an edge don't overlap: Bar1 ends
    // at y 249, just where Bar2 starts.
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

struct Placed
{
    // A label for failure messages, made of atlas, piece and frame, such as "main Dice_6".
    std::string where;
    AtlasRect rect;
};

std::vector<Placed> AllRectangles()
{
    // One entry for each frame of each piece in both atlases, 79 + 50 = 129. A picture with
    // several names or in both atlases is listed each time.
    std::vector<Placed> all;
    for (const auto& [atlas, pieces] :
         {std::pair{"main", MainAtlasPieces()}, std::pair{"half", HalfAtlasPieces()}})
        for (const AtlasPiece& piece : pieces)
            for (int f = 0; f < piece.frameCount; ++f)
                all.push_back(
                    {std::string(atlas) + " " + piece.name + "_" + std::to_string(f), piece.frames[f]});
    return all;
}

} // namespace

TEST(AtlasTableTest, PiecesComeInTheProgramsOrderWithTheirFrameCounts)
{
    const auto main = MainAtlasPieces();
    // Must stop the test on a mismatch, since the loop uses the table's size to index the expected
    // list.
    ASSERT_EQ(main.size(), std::size(kMainOrder));
    for (size_t i = 0; i < main.size(); ++i) {
        EXPECT_STREQ(main[i].name, kMainOrder[i].name) << "piece " << i;
        EXPECT_EQ(main[i].frameCount, kMainOrder[i].frames) << main[i].name;
    }
    EXPECT_EQ(AtlasRectangleCount(main), 79);

    const auto half = HalfAtlasPieces();
    ASSERT_EQ(half.size(), kHalfPieces);
    for (size_t i = 0; i < half.size(); ++i) {
        EXPECT_STREQ(half[i].name, kMainOrder[i].name) << "piece " << i;
        EXPECT_EQ(half[i].frameCount, kMainOrder[i].frames) << half[i].name;
    }
    // The 34 pieces have one frame each, apart from Dice with 7 and Cube and DominoFace with 6: 31
    // + 7 + 6 + 6 = 50.
    EXPECT_EQ(AtlasRectangleCount(half), 50);
    EXPECT_STREQ(kAtlasBackgroundColourName, "BackgroundColour");
    EXPECT_EQ(kAtlasBackgroundColour, 0xC0C0C0u);
}

TEST(AtlasTableTest, NamesAreUniqueIgnoringCaseAndLookUpIgnoringCase)
{
    for (const auto pieces : {MainAtlasPieces(), HalfAtlasPieces()}) {
        // Starts empty for each atlas, because the half-size atlas repeats names of the main one;
        // a name may only not recur within its own atlas.
        std::set<std::string> seen;
        for (const AtlasPiece& piece : pieces)
            EXPECT_TRUE(seen.insert(Lower(piece.name)).second) << piece.name;
    }
    // Dialogs ask for "exclaim" as well as "Exclaim".
    const AtlasPiece* exclaim = FindAtlasPiece(MainAtlasPieces(), "exclaim");
    ASSERT_NE(exclaim, nullptr);
    EXPECT_STREQ(exclaim->name, "Exclaim");
    // Exclaim comes after Centre2 in the order, so the half-size atlas doesn't have it.
    EXPECT_EQ(FindAtlasPiece(HalfAtlasPieces(), "Exclaim"), nullptr);
    EXPECT_EQ(AtlasFrame(MainAtlasPieces(), "DICE", 6), (AtlasRect{390, 458, 40, 40}));
    // Dice has frames 0 to 6. A frame on either side of that range, or an unknown name, gives an
    // all-zero rectangle instead of an error.
    EXPECT_EQ(AtlasFrame(MainAtlasPieces(), "Dice", 7), (AtlasRect{0, 0, 0, 0}));
    EXPECT_EQ(AtlasFrame(MainAtlasPieces(), "Dice", -1), (AtlasRect{0, 0, 0, 0}));
    EXPECT_EQ(AtlasFrame(MainAtlasPieces(), "NoSuchPiece"), (AtlasRect{0, 0, 0, 0}));
}

TEST(AtlasTableTest, FixedRectanglesHaveTheirFixedValues)
{
    struct Case
    {
        bool half;
        std::string name;
        int frame;
        AtlasRect rect;
    };
    // Two names may stand for one picture: Top1 and Top2 have equal rectangles, as do the Bottom
    // and Centre pairs.
    std::vector<Case> cases = {
        {false, "Bar1", 0, {0, 0, 38, 249}},       {false, "Bar2", 0, {0, 249, 38, 249}},
        {false, "Top1", 0, {38, 0, 228, 16}},      {false, "Top2", 0, {38, 0, 228, 16}},
        {false, "Bottom1", 0, {38, 473, 228, 23}}, {false, "Bottom2", 0, {38, 473, 228, 23}},
        {false, "Centre1", 0, {39, 220, 228, 48}}, {false, "Centre2", 0, {39, 220, 228, 48}},
        {false, "Counter1", 0, {390, 0, 53, 51}},  {false, "Counter2", 0, {389, 51, 51, 51}},
        {false, "Dice", 0, {390, 144, 40, 40}},    {false, "Dice", 1, {430, 144, 40, 40}},
        {false, "Dice", 2, {390, 184, 40, 40}},    {false, "Dice", 3, {430, 184, 40, 40}},
        {false, "Dice", 4, {390, 224, 40, 40}},    {false, "Dice", 5, {430, 224, 40, 40}},
        {false, "Dice", 6, {390, 458, 40, 40}},    {true, "Counter1", 0, {764, 250, 40, 40}},
        {true, "Counter2", 0, {804, 250, 40, 40}},
    };
    // The six points stand side by side. In the main atlas they are 38 apart, so the sixth starts
    // at 39 + 38 * 5 = 229; in the half-size one they are 19 apart, and the sixth starts at 783 +
    // 19 * 5 = 878.
    for (int n = 1; n <= 6; ++n) {
        cases.push_back({false, "PointDown" + std::to_string(n), 0, {39 + 38 * (n - 1), 16, 38, 204}});
        cases.push_back({false, "PointUp" + std::to_string(n), 0, {39 + 38 * (n - 1), 268, 38, 204}});
        cases.push_back({true, "PointUp" + std::to_string(n), 0, {783 + 19 * (n - 1), 142, 19, 100}});
    }
    for (const Case& c : cases) {
        const auto pieces = c.half ? HalfAtlasPieces() : MainAtlasPieces();
        EXPECT_EQ(AtlasFrame(pieces, c.name, c.frame), c.rect)
            << (c.half ? "half " : "main ") << c.name << " frame " << c.frame;
    }
}

TEST(AtlasTableTest, HalfSizeAtlasSharesDiceCubeDominoesAndMarkers)
{
    for (const char* name : {"Dice", "Cube", "Domino", "DominoFace", "ShadowCounter1", "ShadowCounter2"}) {
        const AtlasPiece* main = FindAtlasPiece(MainAtlasPieces(), name);
        const AtlasPiece* half = FindAtlasPiece(HalfAtlasPieces(), name);
        // Stops before a missing piece is used through a null pointer; the equal frame counts
        // checked below keep the loop inside both frame lists.
        ASSERT_NE(main, nullptr) << name;
        ASSERT_NE(half, nullptr) << name;
        ASSERT_EQ(main->frameCount, half->frameCount) << name;
        for (int f = 0; f < main->frameCount; ++f)
            EXPECT_EQ(main->frames[f], half->frames[f]) << name << " frame " << f;
    }
}

TEST(AtlasTableTest, RectanglesLieInsideTheBitmapAndNeverPartlyOverlap)
{
    // The least size that holds the fixed rectangles: the sixth half-size point ends at 878 + 19 =
    // 897, and Bar2 and the last Dice frame end at 498.
    EXPECT_GE(kAtlasWidth, 897);
    EXPECT_GE(kAtlasHeight, 498);
    const std::vector<Placed> all = AllRectangles();
    for (const Placed& p : all) {
        EXPECT_GT(p.rect.width, 0) << p.where;
        EXPECT_GT(p.rect.height, 0) << p.where;
        EXPECT_GE(p.rect.x, 0) << p.where;
        EXPECT_GE(p.rect.y, 0) << p.where;
        EXPECT_LE(p.rect.Right(), kAtlasWidth) << p.where;
        EXPECT_LE(p.rect.Bottom(), kAtlasHeight) << p.where;
    }
    // Two pieces either share one picture exactly or do not touch: the generator draws
    // each rectangle once, and a partial overlap would spoil one of them.
    for (size_t i = 0; i < all.size(); ++i) {
        // Starts after i, so each pair is compared once and no rectangle is compared with itself.
        for (size_t j = i + 1; j < all.size(); ++j) {
            const bool shared = all[i].rect == all[j].rect;
            EXPECT_TRUE(shared || !Overlap(all[i].rect, all[j].rect))
                << all[i].where << " and " << all[j].where;
        }
    }
}

TEST(AtlasTableTest, CommittedBitmapsMatchTheTable)
{
    struct Case
    {
        const char* file;
        int colourType; // 6: RGBA, 3: palette
    };
    for (const Case& c : {Case{kAtlasFileName, 6}, Case{kAtlasPaletteFileName, 3}}) {
        const std::string path = std::string(VARNLEY_SOURCE_DIR) + "/data/" + c.file;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        // Enough for the 8 signature bytes, the 4-byte length and 4-byte type of the first chunk,
        // and the 13 data bytes of IHDR.
        unsigned char header[29] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        // A file shorter than the header stops the test here, so the checks below don't judge
        // leftover zeros.
        ASSERT_EQ(in.gcount(), 29) << path;
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(signature, signature + 8, header)) << path;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 12), 4), "IHDR") << path;
        auto be32 = [&](int at) {
            // PNG stores numbers with the highest byte first. The bytes are widened to unsigned
            // before the shift, so a high first byte can't run into a sign bit.
            return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
                   (uint32_t(header[at + 2]) << 8) | header[at + 3];
        };
        // The IHDR data starts at byte 16, after the signature, length and type: width at 16,
        // height at 20, bit depth at 24 and colour type at 25.
        EXPECT_EQ(be32(16), uint32_t(kAtlasWidth)) << path;
        EXPECT_EQ(be32(20), uint32_t(kAtlasHeight)) << path;
        EXPECT_EQ(header[24], 8) << path; // bits per channel or index
        EXPECT_EQ(header[25], c.colourType) << path;
    }
}
