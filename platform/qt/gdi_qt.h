#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "platform/gdi.h"

// The realised font behind a Font.
namespace platform {

struct Font::Impl
{
    std::string face;
    int height = 0;
    int width = 0;
    int weight = Font::kNormal;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = Font::kDefaultCharset;
    QFont font;
    QFontMetrics metrics{QFont()};
};

namespace qt {
// Windows-1252 bytes as a QString.
QString ToQString(std::string_view text);
} // namespace qt

} // namespace platform
