/*
 * Two constant tables give each named picture of one bitmap its pixel rectangles, the first for
 * the full-size board and the second for the half-size one, and a few lookups read them. A caller
 * takes a table from MainAtlasPieces or HalfAtlasPieces and hands it to the lookups, so a name
 * such as "PointUp1" gives a different rectangle depending on the table passed. The tables are
 * constexpr, so they need no set-up and can be read at any time. Their order matters, because the
 * program adds the frames to its atlases in table order.
 */
#include "resources/atlas_table.h"

namespace {

// Points are 38 pixels wide and stand six to a half board; the point rows, the band
// between them, the bar, the two checkers and six of the die faces sit where the
// program's geometry expects them. Everything else is placed in the free space.
constexpr AtlasRect PointDownRect(int n)
{
    // n counts from 1 at the left and is not checked; the tables pass 1 to 6. Point 6 starts at 39
    // + 38 * 5 = 229 and ends at 267, the right edge of the Centre pictures too.
    return {39 + 38 * (n - 1), 16, 38, 204};
}
// This row starts where the Centre band ends: the down points stop at 16 + 204 = 220, and 220 + 48
// = 268. A change to one of these heights shifts the others.
constexpr AtlasRect PointUpRect(int n)
{
    return {39 + 38 * (n - 1), 268, 38, 204};
}
// Six points of 19 pixels fill 783 to 897, the same 114 pixels as the half-size Top and Centre
// pictures. 783 is the right edge of the half-size bar, 764 + 19.
constexpr AtlasRect HalfPointDownRect(int n)
{
    return {783 + 19 * (n - 1), 8, 19, 100};
}
// Unlike the full-size rows, these do not touch the band: the down points end at 108, the band
// covers 110 to 134 and this row starts at 142. Halving the full-size coordinates would therefore
// give wrong rectangles.
constexpr AtlasRect HalfPointUpRect(int n)
{
    return {783 + 19 * (n - 1), 142, 19, 100};
}

// Frames count from 0. Frames 0 to 5 lie in two columns and three rows, read row by row, and frame
// 6 stands apart further down. Seven frames fill AtlasPiece::frames completely, so an eighth would
// need a larger kMaxFrames.
constexpr AtlasPiece kDice = {"Dice",
                              7,
                              {{390, 144, 40, 40},
                               {430, 144, 40, 40},
                               {390, 184, 40, 40},
                               {430, 184, 40, 40},
                               {390, 224, 40, 40},
                               {430, 224, 40, 40},
                               {390, 458, 40, 40}}};
constexpr AtlasPiece kShadowCounter1 = {"ShadowCounter1", 1, {{472, 0, 40, 40}}};
constexpr AtlasPiece kShadowCounter2 = {"ShadowCounter2", 1, {{514, 0, 40, 40}}};
// Three columns by two rows of 48 pixels, read row by row: frame 3 is the first of the second row,
// at (556, 48).
constexpr AtlasPiece kCube = {"Cube",
                              6,
                              {{556, 0, 48, 48},
                               {604, 0, 48, 48},
                               {652, 0, 48, 48},
                               {556, 48, 48, 48},
                               {604, 48, 48, 48},
                               {652, 48, 48, 48}}};
constexpr AtlasPiece kDomino = {"Domino", 1, {{472, 44, 64, 32}}};
// Frame f starts at x = 472 + 30 * f, which leaves 2 pixels between neighbours; frame 5 starts at
// 622.
constexpr AtlasPiece kDominoFace = {"DominoFace",
                                    6,
                                    {{472, 100, 28, 28},
                                     {502, 100, 28, 28},
                                     {532, 100, 28, 28},
                                     {562, 100, 28, 28},
                                     {592, 100, 28, 28},
                                     {622, 100, 28, 28}}};

// Several names may share one rectangle: Top1 and Top2, Bottom1 and Bottom2, and Centre1 and
// Centre2 each show the same pixels, yet each keeps its own entry so that both names can be found.
// Up to Centre2 the names and frame counts run in the same order as in kHalfAtlas, so a change to
// that part belongs in both tables.
constexpr AtlasPiece kMainAtlas[] = {
    {"DummyOff2", 1, {{268, 0, 38, 249}}},
    {"DummyOff1", 1, {{268, 249, 38, 249}}},
    {"Off2", 1, {{306, 0, 38, 249}}},
    {"Off1", 1, {{306, 249, 38, 249}}},
    kDice,
    {"Top1", 1, {{38, 0, 228, 16}}},
    {"Top2", 1, {{38, 0, 228, 16}}},
    {"Bottom1", 1, {{38, 473, 228, 23}}},
    {"Bottom2", 1, {{38, 473, 228, 23}}},
    {"Bar1", 1, {{0, 0, 38, 249}}},
    {"Bar2", 1, {{0, 249, 38, 249}}},
    {"Counter1", 1, {{390, 0, 53, 51}}},
    {"Counter2", 1, {{389, 51, 51, 51}}},
    kShadowCounter1,
    kShadowCounter2,
    {"CounterOff1", 1, {{344, 0, 40, 16}}},
    {"CounterOff2", 1, {{344, 18, 40, 16}}},
    kCube,
    kDomino,
    kDominoFace,
    {"PointUp1", 1, {PointUpRect(1)}},
    {"PointUp2", 1, {PointUpRect(2)}},
    {"PointUp3", 1, {PointUpRect(3)}},
    {"PointUp4", 1, {PointUpRect(4)}},
    {"PointUp5", 1, {PointUpRect(5)}},
    {"PointUp6", 1, {PointUpRect(6)}},
    {"PointDown1", 1, {PointDownRect(1)}},
    {"PointDown2", 1, {PointDownRect(2)}},
    {"PointDown3", 1, {PointDownRect(3)}},
    {"PointDown4", 1, {PointDownRect(4)}},
    {"PointDown5", 1, {PointDownRect(5)}},
    {"PointDown6", 1, {PointDownRect(6)}},
    {"Centre1", 1, {{39, 220, 228, 48}}},
    {"Centre2", 1, {{39, 220, 228, 48}}},
    {"QuestionMark", 1, {{390, 266, 64, 64}}},
    {"Exclaim", 1, {{390, 330, 64, 64}}},
    {"AngledBoard", 1, {{472, 132, 100, 75}}},
    {"HappyFace", 1, {{390, 394, 64, 64}}},
    {"MirelLogo", 1, {{576, 132, 100, 75}}},
    {"DownButton", 2, {{472, 212, 16, 16}, {490, 212, 16, 16}}},
    {"UpButton", 2, {{508, 212, 16, 16}, {526, 212, 16, 16}}},
    {"Scroll", 3, {{548, 212, 15, 7}, {548, 221, 15, 7}, {548, 230, 15, 7}}},
    {"ScrollInactive", 3, {{566, 212, 15, 7}, {566, 221, 15, 7}, {566, 230, 15, 7}}},
    {"ScrollSelected", 3, {{584, 212, 15, 7}, {584, 221, 15, 7}, {584, 230, 15, 7}}},
    {"Pirate", 1, {{472, 242, 48, 48}}},
    {"DontForget", 1, {{522, 242, 48, 48}}},
    {"BrokenHeart", 1, {{572, 242, 48, 48}}},
    {"Interrogation", 1, {{472, 292, 48, 48}}},
    {"Ok", 1, {{522, 292, 48, 48}}},
    {"Shazam", 1, {{572, 292, 48, 48}}},
    {"PlayBackgammonButton", 1, {{472, 344, 160, 36}}},
    {"HomeButton", 1, {{472, 384, 40, 40}}},
    {"BackwardsButton", 1, {{516, 384, 40, 40}}},
    {"ForwardsButton", 1, {{560, 384, 40, 40}}},
    {"RefreshButton", 1, {{604, 384, 40, 40}}},
};

// The half-size pieces share the dice, cube, domino and marker pictures of the main atlas.
constexpr AtlasPiece kHalfAtlas[] = {
    {"DummyOff2", 1, {{897, 0, 19, 124}}},
    {"DummyOff1", 1, {{897, 124, 19, 124}}},
    {"Off2", 1, {{916, 0, 19, 124}}},
    {"Off1", 1, {{916, 124, 19, 124}}},
    kDice,
    {"Top1", 1, {{783, 0, 114, 8}}},
    {"Top2", 1, {{783, 0, 114, 8}}},
    {"Bottom1", 1, {{764, 292, 114, 12}}},
    {"Bottom2", 1, {{764, 292, 114, 12}}},
    {"Bar1", 1, {{764, 0, 19, 124}}},
    {"Bar2", 1, {{764, 124, 19, 124}}},
    {"Counter1", 1, {{764, 250, 40, 40}}},
    {"Counter2", 1, {{804, 250, 40, 40}}},
    kShadowCounter1,
    kShadowCounter2,
    {"CounterOff1", 1, {{880, 292, 20, 8}}},
    {"CounterOff2", 1, {{902, 292, 20, 8}}},
    kCube,
    kDomino,
    kDominoFace,
    {"PointUp1", 1, {HalfPointUpRect(1)}},
    {"PointUp2", 1, {HalfPointUpRect(2)}},
    {"PointUp3", 1, {HalfPointUpRect(3)}},
    {"PointUp4", 1, {HalfPointUpRect(4)}},
    {"PointUp5", 1, {HalfPointUpRect(5)}},
    {"PointUp6", 1, {HalfPointUpRect(6)}},
    {"PointDown1", 1, {HalfPointDownRect(1)}},
    {"PointDown2", 1, {HalfPointDownRect(2)}},
    {"PointDown3", 1, {HalfPointDownRect(3)}},
    {"PointDown4", 1, {HalfPointDownRect(4)}},
    {"PointDown5", 1, {HalfPointDownRect(5)}},
    {"PointDown6", 1, {HalfPointDownRect(6)}},
    {"Centre1", 1, {{783, 110, 114, 24}}},
    {"Centre2", 1, {{783, 110, 114, 24}}},
};

// Folds only the ASCII letters, whatever the locale; other bytes must match exactly. Two empty
// names are equal.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char ca = a[i], cb = b[i];
        // Both sides are folded to lower case, so "DICE" and "dice" meet at "dice": 'D' is 68, and
        // 68 - 65 + 97 = 100 is 'd'.
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

} // namespace

std::span<const AtlasPiece> MainAtlasPieces()
{
    return kMainAtlas;
}

std::span<const AtlasPiece> HalfAtlasPieces()
{
    return kHalfAtlas;
}

int AtlasRectangleCount(std::span<const AtlasPiece> pieces)
{
    // Counts frames, not entries: Cube adds 6 and Top1 adds 1. Names that share a rectangle are
    // counted separately, and an empty list gives 0.
    int count = 0;
    for (const AtlasPiece& piece : pieces)
        count += piece.frameCount;
    return count;
}

const AtlasPiece* FindAtlasPiece(std::span<const AtlasPiece> pieces, std::string_view name)
{
    // A linear search that returns the first match, so a later duplicate would stay hidden. The
    // result points into the caller's table and lives as long as that does.
    for (const AtlasPiece& piece : pieces) {
        if (SameNameIgnoringCase(piece.name, name))
            return &piece;
    }
    return nullptr;
}

AtlasRect AtlasFrame(std::span<const AtlasPiece> pieces, std::string_view name, int frame)
{
    const AtlasPiece* piece = FindAtlasPiece(pieces, name);
    // The limit is the piece's own frameCount, not kMaxFrames, because the unused tail of frames
    // holds zeros. "Dice" accepts frames 0 to 6, while "Cube" stops at 5. The null test has to
    // come first, since the last test reads through the pointer.
    if (piece == nullptr || frame < 0 || frame >= piece->frameCount)
        return {0, 0, 0, 0};
    return piece->frames[frame];
}
