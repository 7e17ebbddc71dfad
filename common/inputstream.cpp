#include "common/inputstream.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace {

constexpr size_t kBufferSize = 64 * 1024;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "0x" and up to `digits` hex digits. Stops at the end of the text or the first
// character that is no hex digit, so nothing beyond the token is ever read.
uint32_t ParseHex(const char* text, int digits, bool* ok)
{
    if (text[0] != '0' || text[1] != 'x')
        return 0;
    uint32_t value = 0;
    int i = 0;
    for (; i < digits; ++i) {
        const int d = HexDigit(text[2 + i]);
        if (d < 0)
            break;
        value = (value << 4) | uint32_t(d);
    }
    if (i < digits && ok)
        *ok = false;
    return value;
}

uint32_t ParseDecimal(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    uint32_t value = 0;
    for (; static_cast<signed char>(*text) >= '!'; ++text)
        if (*text >= '0' && *text <= '9')
            value = value * 10u + uint32_t(*text - '0');
    return value;
}

} // namespace

InputStream::InputStream(const char* fileName)
{
    if (!fileName)
        return;
    file = platform::OpenFile(fileName, "rb");
    if (!file)
        return;
    const int64_t length = platform::FileSize(fileName);
    size = length > 0 ? length : 0;
    buffer.resize(kBufferSize);
    moreInput = true;
}

InputStream::~InputStream()
{
    if (file)
        std::fclose(file);
}

int InputStream::ReadByte()
{
    if (bufferPos == bufferEnd) {
        if (!file)
            return -1;
        bufferEnd = std::fread(buffer.data(), 1, buffer.size(), file);
        bufferPos = 0;
        if (bufferEnd == 0)
            return -1;
    }
    return buffer[bufferPos++];
}

int InputStream::GetChar()
{
    int c;
    if (pending >= 0) {
        c = pending;
        pending = -1;
    } else {
        c = ReadByte();
    }
    if (c == '\r') {
        const int next = ReadByte();
        if (next == '\n')
            c = '\n';
        else
            pending = next;
    }
    if (c < 0)
        moreInput = false;
    return c;
}

bool InputStream::IsSeparator(int c, bool quoted)
{
    if (quoted)
        return c == 0 || c == '"';
    return static_cast<signed char>(c) < '!' || c == ',';
}

const char* InputStream::GetToken()
{
    if (hasPutBack) {
        hasPutBack = false;
        return token;
    }
    skipped = 0;
    bool quoted = false;
    int stored = 0;
    while (stored < tokenSize) {
        const int c = GetChar();
        if (c < 0)
            break;
        if (c == '"' && stored == 0 && !quoted) {
            quoted = true;
            continue;
        }
        if (IsSeparator(c, quoted)) {
            if (stored == 0) {
                ++skipped;
                continue;
            }
            break;
        }
        token[stored++] = char(c);
    }
    token[stored] = '\0';
    return token;
}

void InputStream::PutBack(const char* text)
{
    if (text != token) {
        const char* source = text ? text : "";
        const size_t n = std::min(std::strlen(source), size_t(tokenSize));
        std::memmove(token, source, n);
        token[n] = '\0';
    }
    hasPutBack = true;
}

int16_t InputStream::GetShort()
{
    return static_cast<int16_t>(ParseDecimal(GetToken()));
}

uint32_t InputStream::GetLong()
{
    return ParseDecimal(GetToken());
}

uint16_t InputStream::GetHex16(bool* ok)
{
    return static_cast<uint16_t>(ParseHex(GetToken(), 4, ok));
}

uint32_t InputStream::GetHex32(bool* ok)
{
    return ParseHex(GetToken(), 8, ok);
}
