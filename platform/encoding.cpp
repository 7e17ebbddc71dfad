/*
 * Translates text both ways between Windows-1252 bytes and UTF-8, with Unicode code points in
 * between. Bytes 0x80-0x9F go through one table, which is searched by value on the way back; the
 * other bytes equal their code points. Neither direction keeps state or reports errors.
 */
#include "platform/encoding.h"

#include <cstdint>

namespace platform {
namespace {

// Code points of bytes 0x80-0x9F; the undefined ones keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void PutUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char FromCodePoint(uint32_t cp)
{
    // These bytes equal their code points. The rest needs the table, where 0x20AC at index 0 gives
    // byte 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be signed, which would make byte 0x80 negative and spoil the range test
        // and the table index.
        const auto b = static_cast<unsigned char>(ch);
        PutUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t cp = b;
        if (b >= 0xF0 && b < 0xF8) {
            extra = 3;
            cp = b & 0x07;
        } else if (b >= 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        }
        // A lone continuation byte (0x80-0xBF) has no followers to expect and fails here, as does
        // 0xF8 and above.
        bool ok = b < 0x80 || (extra > 0 && i + extra < text.size() + 1 && b < 0xF8);
        // Each follower adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (!ok) {
            out += static_cast<char>(b); // stray byte: keep it as Latin-1
            // Only the bad byte is consumed; the bytes after it are decoded afresh.
            ++i;
            continue;
        }
        out += FromCodePoint(cp);
        i += 1 + extra;
    }
    return out;
}

} // namespace platform
