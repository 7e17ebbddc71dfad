#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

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
    int points = 0;

    // The toolkit's font, found when first measured or drawn with: many fonts are made
    // long before (or without ever) being used, and finding one costs.
    const QFont& Realised() const;
    const QFontMetrics& Metrics() const;

    // The advance of a text, measured once: pages measure the same words again and again.
    int Advance(std::string_view text) const;
    Rect Ink(std::string_view text) const;

private:
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    struct Measured
    {
        int advance = 0;
        bool hasInk = false;
        Rect ink;
    };
    Measured& Measure(std::string_view text) const;
    mutable std::unordered_map<std::string, Measured, Hash, std::equal_to<>> measured;
    mutable bool realised = false;
    mutable QFont font;
    mutable QFontMetrics metrics{QFont()};
};

namespace qt {
// Windows-1252 bytes as a QString.
QString ToQString(std::string_view text);
} // namespace qt

} // namespace platform
