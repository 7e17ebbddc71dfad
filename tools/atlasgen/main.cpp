// Draws the sprite atlas, the frame's pictures and the help pages' pictures.
//
//   atlasgen [--data DIR] [--images DIR] [--help-images DIR] [--preview FILE]
//
// writes DIR/bg16.png and DIR/bg8.png (default data/) with the board view's background
// DIR/chips.bmp beside them, the tool-bar, icon and cursor
// pictures into the images folder (default resources/images/), the help pages' banner,
// maker's logo and missing-picture stand-in into the help folder (default the data
// folder's help/), and with --preview a picture of boards put together from the
// pieces. The output depends on nothing but this program, so running it again gives
// the same files.

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <cstring>

#include "resources/atlas_table.h"
#include "tools/atlasgen/background.h"
#include "tools/atlasgen/helppictures.h"
#include "tools/atlasgen/icons.h"
#include "tools/atlasgen/pieces.h"
#include "tools/atlasgen/preview.h"
#include "tools/atlasgen/quantize.h"

namespace {

bool Save(const QImage& image, const QString& path)
{
    const bool jpeg = path.endsWith(".jpg");
    const bool bmp = path.endsWith(".bmp");
    QImageWriter writer(path, jpeg ? "jpeg" : bmp ? "bmp" : "png");
    if (jpeg)
        writer.setQuality(92); // the pictures are small; keep the title's edges clean
    else if (!bmp)
        writer.setQuality(0); // smallest file; PNG is lossless either way
    if (!writer.write(image)) {
        std::fprintf(stderr, "atlasgen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

// A piece of a single colour has no art: a name was added to the table and not drawn.
bool EveryPieceIsDrawn(const QImage& atlas)
{
    bool ok = true;
    for (const auto pieces : {MainAtlasPieces(), HalfAtlasPieces()}) {
        for (const AtlasPiece& piece : pieces) {
            for (int f = 0; f < piece.frameCount; ++f) {
                const AtlasRect& r = piece.frames[f];
                const QRgb first = atlas.pixel(r.x, r.y);
                bool plain = true;
                for (int y = r.y; y < r.Bottom() && plain; ++y)
                    for (int x = r.x; x < r.Right() && plain; ++x)
                        plain = atlas.pixel(x, y) == first;
                if (plain) {
                    std::fprintf(stderr, "atlasgen: nothing drawn for %s frame %d\n", piece.name, f);
                    ok = false;
                }
            }
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString dataDir = "data";
    QString imagesDir = "resources/images";
    QString helpDir;
    QString preview;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--data") == 0 && hasValue)
            dataDir = argv[++i];
        else if (std::strcmp(argv[i], "--images") == 0 && hasValue)
            imagesDir = argv[++i];
        else if (std::strcmp(argv[i], "--help-images") == 0 && hasValue)
            helpDir = argv[++i];
        else if (std::strcmp(argv[i], "--preview") == 0 && hasValue)
            preview = argv[++i];
        else {
            std::fprintf(stderr, "usage: atlasgen [--data DIR] [--images DIR] [--help-images DIR] "
                                 "[--preview FILE]\n");
            return 2;
        }
    }

    if (helpDir.isEmpty())
        helpDir = dataDir + "/help";

    const QImage atlas = DrawAtlas();
    if (!EveryPieceIsDrawn(atlas))
        return 1;
    bool ok = QDir().mkpath(dataDir) && QDir().mkpath(imagesDir) && QDir().mkpath(helpDir);
    // Stored with an opaque alpha channel: 32 bits a pixel.
    ok = ok && Save(atlas.convertToFormat(QImage::Format_ARGB32), dataDir + "/" + kAtlasFileName);
    ok = ok && Save(ReduceTo256Colours(atlas), dataDir + "/" + kAtlasPaletteFileName);
    for (const NamedImage& picture : DrawDataPictures())
        ok = ok && Save(picture.image, dataDir + "/" + picture.fileName);
    for (const NamedImage& picture : DrawFramePictures())
        ok = ok && Save(picture.image, imagesDir + "/" + picture.fileName);
    for (const NamedImage& picture : DrawHelpPictures())
        ok = ok && Save(picture.image, helpDir + "/" + picture.fileName);
    if (ok && !preview.isEmpty())
        ok = Save(DrawPreview(atlas), preview);
    return ok ? 0 : 1;
}
