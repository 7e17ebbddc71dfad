/*
 * Works out a dialog font's base units, the average letter width and the cell height; two face
 * names at 8 points get fixed units and other fonts are measured through Qt.
 */
#include "platform/dialogtemplate.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <QFont>
#include <QFontMetrics>

#include "platform/gdi.h"

namespace platform {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

DialogBaseUnits BaseUnitsForFont(const char* fontName, int pointSize)
{
    const std::string_view name = fontName ? fontName : "MS Sans Serif";
    if ((EqualsIgnoringCase(name, "MS Sans Serif") || EqualsIgnoringCase(name, "MS Shell Dlg")) &&
        pointSize == 8)
        return DialogBaseUnits{6, 13};
    QFont font(QString::fromStdString(MapFontFace(name)));
    // Points become pixels at 96 dpi, rounded: 8 points gives (768 + 36) / 72 = 11.
    font.setPixelSize(std::max(1, (std::max(1, pointSize) * 96 + 36) / 72));
    const QFontMetrics metrics(font);
    // As Windows measures a dialog font: the average width of the 52 Latin letters,
    // rounded, and the cell height.
    const int total =
        metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Dividing by 26 leaves twice the average, so adding 1 and halving rounds it: a total of 338
    // gives 13, then 7.
    return DialogBaseUnits{std::max(1, (total / 26 + 1) / 2), std::max(1, metrics.height())};
}

} // namespace platform
