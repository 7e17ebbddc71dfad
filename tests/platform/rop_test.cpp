/*
 * Runs raster operations through BitBlt and PatBlt on small bitmaps and compares the result with
 * the operation's truth table. The fixture fills the source and selects the pattern brush once;
 * the destination is filled again before every blit. One test walks through all 256 tables, and
 * the others check the named constants and which operands they read.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/dc.h"

using namespace platform;

namespace {

// With pattern 0xF0, source 0xCC and destination 0xAA in every channel, each bit
// position holds one (P, S, D) combination, so the result channel spells out the
// operation's truth table.
constexpr int kP = 0xF0;
// Bit n stands for n = 4P + 2S + D. Bit 6, for example, has P = 1, S = 1 and D = 0.
constexpr int kS = 0xCC;
constexpr int kD = 0xAA;

class RopTest : public testing::Test
{
protected:
    // The bitmaps come before the device contexts because members are built in this order and each
    // context is given its bitmap.
    Bitmap dst{3, 2};
    Bitmap src{3, 2};
    MemoryDC dstDc{dst};
    MemoryDC srcDc{src};

    void SetUp() override
    {
        src.Fill(Color(kS, kS, kS));
        dstDc.SelectObject(Brush(Color(kP, kP, kP)));
    }

    Color BlitAndRead(uint32_t rop)
    {
        // The previous blit overwrote the destination, so without this the next operation would
        // read that result as D.
        dst.Fill(Color(kD, kD, kD));
        EXPECT_TRUE(dstDc.BitBlt(0, 0, 3, 2, srcDc, 0, 0, rop));
        return dst.GetPixel(1, 1);
    }
};

TEST_F(RopTest, EveryTernaryOperationFollowsItsTruthTable)
{
    for (int table = 0; table < 256; ++table) {
        // The table sits in bits 16 to 23. The low word stays zero, so the operation has to be
        // picked by the table alone.
        const Color c = BlitAndRead(uint32_t(table) << 16);
        // Stops at the first wrong table instead of reporting up to 256 of them.
        ASSERT_EQ(c.Red(), table) << "operation 0x" << std::hex << table;
        ASSERT_EQ(c.Green(), table);
        ASSERT_EQ(c.Blue(), table);
    }
}

struct NamedRop
{
    const char* name;
    uint32_t rop;
    int expected; // the operation written out over P, S, D
};

TEST_F(RopTest, NamedOperationsMeanWhatTheirNamesSay)
{
    const NamedRop cases[] = {
        {"SRCCOPY", rop::SrcCopy, kS},
        {"SRCAND", rop::SrcAnd, kS & kD},
        {"SRCPAINT", rop::SrcPaint, kS | kD},
        {"SRCINVERT", rop::SrcInvert, kS ^ kD},
        {"SRCERASE", rop::SrcErase, kS & ~kD & 0xFF},
        {"NOTSRCCOPY", rop::NotSrcCopy, ~kS & 0xFF},
        {"MERGECOPY", rop::MergeCopy, kS & kP},
        {"PATCOPY", rop::PatCopy, kP},
        {"PATINVERT", rop::PatInvert, kP ^ kD},
        {"DSTINVERT", rop::DstInvert, ~kD & 0xFF},
        {"BLACKNESS", rop::Blackness, 0},
        {"WHITENESS", rop::Whiteness, 0xFF},
        {"DSPDxax", rop::DSPDxax, (kS & kP) | (~kS & kD & 0xFF)},
    };
    for (const NamedRop& c : cases)
        EXPECT_EQ(BlitAndRead(c.rop).Red(), c.expected) << c.name;
}

TEST_F(RopTest, PatBltTakesOnlyOperationsWithoutSource)
{
    dst.Fill(Color(kD, kD, kD));
    EXPECT_TRUE(dstDc.PatBlt(0, 0, 3, 2, rop::PatInvert));
    EXPECT_EQ(dst.GetPixel(2, 1).Red(), kP ^ kD);
    EXPECT_FALSE(dstDc.PatBlt(0, 0, 3, 2, rop::SrcCopy));
    // The refused call must not draw: the pixel still holds 0x5A from the inversion above.
    EXPECT_EQ(dst.GetPixel(2, 1).Red(), kP ^ kD);
}

TEST(RopTableTest, KnowsWhichOperandsAnOperationReads)
{
    EXPECT_TRUE(rop::UsesSource(rop::SrcCopy));
    // An operand is unused when flipping it never changes the result. SrcCopy's table 0xCC has
    // equal halves for P = 0 and P = 1.
    EXPECT_FALSE(rop::UsesPattern(rop::SrcCopy));
    EXPECT_FALSE(rop::UsesSource(rop::PatCopy));
    EXPECT_TRUE(rop::UsesPattern(rop::PatCopy));
    EXPECT_FALSE(rop::UsesSource(rop::DstInvert));
    EXPECT_FALSE(rop::UsesPattern(rop::DstInvert));
    EXPECT_TRUE(rop::UsesSource(rop::DSPDxax));
    EXPECT_TRUE(rop::UsesPattern(rop::DSPDxax));
}

} // namespace
