/*
 * Decodes small pictures with the platform's image functions and compares size, pixels, palette
 * and failure results with known values. The PCX tests read fixture files and either decode them
 * as they are or patch and cut the bytes in memory first. The tests for the other formats mostly
 * encode a QImage to bytes with the toolkit and hand those to the decoder, so they need no files
 * on disk. The prefetch test and the availability test touch state that outlives a single call, so
 * the order of their steps matters.
 */
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "platform/image.h"

using namespace platform;

namespace {

// The test data macro has to expand to something a std::string can be built from. The closing
// slash lets callers append a bare file name.
const std::string kPcxDir = std::string(VARNLEY_TEST_DATA) + "/pcx/";

// The empty braces are the end-of-stream iterator. A file that can't be opened gives an empty
// vector and no error, so a caller that slices or patches the result has to check its size first.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The fixture's palette: index i is (i * 10 mod 256, 255 - i, i).
Color FixtureColour(int i)
{
    // Only red needs the mask: index 200 gives 2000, and 2000 & 0xFF is 208, so the colour is
    // (208, 55, 200). The index must lie in 0..255 for green and blue to stay in range.
    return Color((i * 10) & 0xFF, 255 - i, i);
}

TEST(PcxTest, DecodesAnIndexedPictureWithItsPalette)
{
    // A backslash path in other letter case, as the program may write it.
    std::string path = kPcxDir + "INDEXED8.PCX";
    // The other tests open this fixture as indexed8.pcx with forward slashes, so the decode below
    // succeeds only if both the separators and the letter case are resolved.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    const auto picture = DecodePicture(path, ImageKindFromPath(path));
    ASSERT_TRUE(picture.has_value());
    const Bitmap& b = picture->bitmap;
    ASSERT_EQ(b.GetSize(), Size(5, 3)) << "the line padding is not part of the picture";
    // These are palette indexes, not colours. 0xC5 has its two top bits set, which PCX reserves
    // for run counts, so such a pixel has to be stored as a run of one, and a decoder that took it
    // for a count would go wrong from there on.
    const int expected[3][5] = {{1, 1, 1, 2, 200}, {3, 3, 3, 3, 3}, {0, 4, 0xC5, 4, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b.GetPixel(x, y), FixtureColour(expected[y][x])) << x << "," << y;
    ASSERT_EQ(picture->palette.Count(), 256);
    EXPECT_EQ(picture->palette.Entry(200), FixtureColour(200));
}

TEST(PcxTest, DecodesTwentyFourBitPlanes)
{
    const auto picture = DecodePcx(ReadFile(kPcxDir + "rgb24.pcx"));
    ASSERT_TRUE(picture.has_value());
    // The four pixels include a pure red, green and blue, so planes read in the wrong order show
    // up, and the mixed (10, 20, 30) catches swaps between any two of them.
    EXPECT_EQ(picture->bitmap.GetPixel(0, 0), Color(255, 0, 0));
    EXPECT_EQ(picture->bitmap.GetPixel(1, 0), Color(0, 255, 0));
    EXPECT_EQ(picture->bitmap.GetPixel(0, 1), Color(0, 0, 255));
    EXPECT_EQ(picture->bitmap.GetPixel(1, 1), Color(10, 20, 30));
    EXPECT_TRUE(picture->palette.IsEmpty());
}

TEST(PcxTest, MalformedFilesFailWithAReason)
{
    const std::vector<uint8_t> good = ReadFile(kPcxDir + "indexed8.pcx");
    // The header takes 128 bytes and the palette block 769, a marker byte and 256 * 3 colour
    // bytes. Anything larger has pixel data too, and it keeps the slices and patches below inside
    // the vector.
    ASSERT_GT(good.size(), 128u + 769u);
    // Gives a copy of the good file with a few bytes overwritten, so a case differs from a
    // decodable file in one place only. There is no bounds check; the furthest patch here ends at
    // offset 67, inside the header.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> v = good;
        size_t i = at;
        for (const uint8_t b : bytes)
            v[i++] = b;
        return v;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> data;
    };
    // The offsets are PCX header fields, with 16-bit values low byte first: {9, 0, 0, 0, 2, 0} at
    // 4 sets left to 9, top to 0 and right to 2. The huge sides put 65535 in right and bottom, and
    // 65536 * 65536 pixels would no longer fit in 32 bits. A line of 2 bytes can't hold 5 pixels.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"pixels cut short", std::vector<uint8_t>(good.begin(), good.begin() + 131)},
        {"not a PCX file", with(0, {0x89})},
        {"unknown encoding", with(2, {7})},
        {"right before left", with(4, {9, 0, 0, 0, 2, 0})},
        {"huge sides", with(8, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"line shorter than the width", with(66, {2, 0})},
        {"unsupported depth", with(3, {5})},
        {"unsupported planes", with(65, {2})},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left by one case can't satisfy the check of
        // the next.
        std::string why;
        EXPECT_FALSE(DecodePcx(c.data, &why).has_value()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(PcxTest, ARunCrossingTheLineEndOrAMissingPaletteStillDecodes)
{
    std::vector<uint8_t> v = ReadFile(kPcxDir + "indexed8.pcx");
    v.resize(v.size() - 769); // no palette: grey levels
    auto picture = DecodePcx(v);
    ASSERT_TRUE(picture.has_value());
    // This pixel has index 200 in the first test's table, so without a palette the index itself
    // becomes the level of red, green and blue.
    EXPECT_EQ(picture->bitmap.GetPixel(4, 0), Color(200, 200, 200));

    // One run of 63 covers the first line and spills over; the spill is dropped, so
    // the next line is read from the bytes after the run (here: it runs out).
    std::vector<uint8_t> spill(v.begin(), v.begin() + 128);
    // 0xFF is a run marker with count 63, and 9 is the value to repeat. Carried over from line to
    // line, 63 bytes would fill the whole 5 x 3 picture, so the failure below shows that the spill
    // is dropped.
    spill.push_back(0xFF);
    spill.push_back(9);
    std::string why;
    EXPECT_FALSE(DecodePcx(spill, &why).has_value());
    EXPECT_EQ(why, "PCX data is truncated");
}

// ---------------------------------------------------------------- toolkit formats

std::vector<uint8_t> Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. After a failed save the caller still gets whatever bytes were written.
    EXPECT_TRUE(image.save(&buffer, format));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(PictureTest, AlphaIsFlattenedOntoBlack)
{
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // ARGB32 keeps colour and alpha apart, so the PNG still carries full green under alpha 0, and
    // the decoder has to remove it.
    argb.setPixel(1, 0, qRgba(0, 255, 0, 0));
    const auto picture = DecodePictureData(Encode(argb, "png"), ImageKind::Png);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->bitmap.GetPixel(0, 0), Color(255, 0, 0));
    EXPECT_EQ(picture->bitmap.GetPixel(1, 0), Color::Black)
        << "transparent stays transparent under black-key masks";
    EXPECT_EQ(picture->bitmap.BitsPixel(), 32);
}

TEST(PictureTest, EveryDegreeOfTransparencyIsFlattenedAsTheToolkitWould)
{
    // Each alpha over a few colours: what is decoded equals the toolkit's own
    // premultiplied form, made opaque.
    QImage argb(256, 4, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(255, 255, 255), qRgb(200, 100, 50), qRgb(1, 128, 254), qRgb(0, 0, 0)};
    for (int y = 0; y < 4; ++y)
        for (int a = 0; a < 256; ++a)
            argb.setPixel(a, y, qRgba(qRed(colours[y]), qGreen(colours[y]), qBlue(colours[y]), a));
    const auto picture = DecodePictureData(Encode(argb, "png"), ImageKind::Png);
    ASSERT_TRUE(picture.has_value());
    // Blending onto black scales a channel by alpha / 255, which is what premultiplying does: 200
    // at alpha 128 becomes about 100.
    const QImage expected = argb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The column is the alpha value and the row the colour. The mask clears the alpha byte,
    // leaving the plain colour. ASSERT stops at the first mismatch instead of reporting up to
    // 1024.
    for (int y = 0; y < 4; ++y)
        for (int a = 0; a < 256; ++a)
            ASSERT_EQ(
                picture->bitmap.GetPixel(a, y),
                Color::FromPixel(reinterpret_cast<const QRgb*>(expected.constScanLine(y))[a] & 0xFFFFFF))
                << a << " over " << y;
}

TEST(PictureTest, APrefetchedFileGivesWhatItHoldsWhenItIsAskedFor)
{
    const std::string path = testing::TempDir() + "/prefetched_picture.png";
    const auto write = [&path](QRgb colour) {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(colour);
        const std::vector<uint8_t> bytes = Encode(image, "png");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything reads the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write(qRgb(10, 20, 30));
    PrefetchPicture(path, ImageKind::Png);
    std::optional<Picture> picture = DecodePicture(path, ImageKind::Png);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->bitmap.GetPixel(2, 1), Color(10, 20, 30));

    // Written again after the read ahead began (another size, so that the change shows
    // whatever the clock's grain): the new picture.
    PrefetchPicture(path, ImageKind::Png);
    {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(qRgb(200, 0, 0));
        const std::vector<uint8_t> bytes = Encode(image, "png");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    picture = DecodePicture(path, ImageKind::Png);
    ASSERT_TRUE(picture.has_value());
    // A width of 3 would mean that the bytes read ahead were used although the file had changed
    // since.
    EXPECT_EQ(picture->bitmap.Width(), 4);
    EXPECT_EQ(picture->bitmap.GetPixel(0, 0), Color(200, 0, 0));

    // Another file is read as it is; a missing one gives nothing either way.
    PrefetchPicture(path, ImageKind::Png);
    // The read ahead is for another path here, and its result must not be handed out for this one.
    EXPECT_FALSE(DecodePicture(path + ".missing", ImageKind::Png).has_value());
    PrefetchPicture(path + ".missing", ImageKind::Png);
    EXPECT_FALSE(DecodePicture(path + ".missing", ImageKind::Png).has_value());
    std::remove(path.c_str());
}

TEST(PictureTest, IndexedImagesBringTheirPalette)
{
    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
    // For an indexed image fill takes a table index, so each pixel is (200, 100, 50).
    indexed.fill(1);
    for (const auto& [format, kind] : {std::pair{"png", ImageKind::Png}, std::pair{"bmp", ImageKind::Bmp}}) {
        const auto picture = DecodePictureData(Encode(indexed, format), kind);
        ASSERT_TRUE(picture.has_value()) << format;
        EXPECT_EQ(picture->bitmap.GetPixel(1, 1), Color(200, 100, 50)) << format;
        EXPECT_GE(picture->palette.Count(), 2) << format;
    }
    // The toolkit writes no GIF: a 1 x 1 one by hand, whose one pixel is colour 0, red.
    const std::vector<uint8_t> gif = {'G', 'I',  'F', '8', '9', 'a', 1, 0,    1,    0, 0x80, 0,
                                      0,   0xFF, 0,   0,   0,   0,   0, 0x2C, 0,    0, 0,    0,
                                      1,   0,    1,   0,   0,   2,   2, 0x44, 0x01, 0, 0x3B};
    const auto fromGif = DecodePictureData(gif, ImageKind::Gif);
    ASSERT_TRUE(fromGif.has_value());
    EXPECT_EQ(fromGif->bitmap.GetPixel(0, 0), Color(255, 0, 0));
    EXPECT_EQ(fromGif->palette.Count(), 2);

    // The image's pixels are never set, so only the absence of a palette is checked.
    const auto jpeg = DecodePictureData(Encode(QImage(4, 4, QImage::Format_RGB32), "jpeg"), ImageKind::Jpeg);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_TRUE(jpeg->palette.IsEmpty());
}

TEST(PictureTest, BrokenOrUnsupportedInputGivesNothing)
{
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
    for (const ImageKind kind : {ImageKind::Png, ImageKind::Bmp, ImageKind::Gif, ImageKind::Jpeg,
                                 ImageKind::Pcx, ImageKind::Tif, ImageKind::Pcd, ImageKind::Unknown})
        EXPECT_FALSE(DecodePictureData(junk, kind).has_value()) << int(kind);
    std::vector<uint8_t> png = Encode(QImage(3, 3, QImage::Format_RGB32), "png");
    // Half the bytes keep a valid PNG start, so this fails later in the decoder than the junk
    // does.
    png.resize(png.size() / 2);
    EXPECT_FALSE(DecodePictureData(png, ImageKind::Png).has_value());
    EXPECT_FALSE(DecodePicture("/no/such/picture.png", ImageKind::Png).has_value());
    EXPECT_FALSE(DecodePicture("C:\\pictures\\bg16.png", ImageKind::Png).has_value());
}

// "page.jpeg" is Unknown because its last three characters are "peg", while "ng" and the empty
// path are too short to have three.
TEST(PictureTest, KindComesFromTheLastThreeCharactersIgnoringCase)
{
    struct Case
    {
        const char* path;
        ImageKind kind;
    };
    const Case cases[] = {
        {"bg16.png", ImageKind::Png}, {"CHIPS.BMP", ImageKind::Bmp}, {"a.Jpg", ImageKind::Jpeg},
        {"x.jif", ImageKind::Jpeg},   {"y.gif", ImageKind::Gif},     {"z.pcx", ImageKind::Pcx},
        {"p.pcd", ImageKind::Pcd},    {"t.tif", ImageKind::Tif},     {"page.jpeg", ImageKind::Unknown},
        {"ng", ImageKind::Unknown},   {"", ImageKind::Unknown},      {"dir\\file.PnG", ImageKind::Png},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageKindFromPath(c.path), c.kind) << c.path;
}

TEST(PictureTest, TheImageLibraryCanBeMadeAbsentForTests)
{
    EXPECT_TRUE(IsImageLibraryAvailable());
    // The switch is shared by the whole process. The check that follows doesn't end the test when
    // it fails, so the library is always switched on again for later tests.
    SetImageLibraryAvailableForTest(false);
    EXPECT_FALSE(IsImageLibraryAvailable());
    SetImageLibraryAvailableForTest(true);
}

} // namespace
