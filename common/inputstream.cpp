/*
 * Turns a file into tokens in layers: ReadByte refills a buffer, GetChar folds line ends, GetToken
 * cuts the characters into tokens, and the number readers parse one token each. The current token
 * lives in a single member string, which the next token overwrites and PutBack marks for reuse.
 */
#include "common/inputstream.h"

#include "common/helpers.h"
#include "platform/files.h"

namespace {

constexpr size_t kBufferSize = 64 * 1024;

// A token without the "0x" prefix reads 0 and is no fault; one with the prefix must
// have all its digits.
template <typename Parse> auto ReadHex(const char* token, bool* ok, Parse parse)
{
    bool wellFormed = true;
    const auto value = parse(token, &wellFormed);
    if (!wellFormed && token[0] == '0' && token[1] == 'x' && ok)
        *ok = false;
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
    // Both positions start at 0, so the first call fills the buffer. Bytes are unsigned, so 0xFF
    // returns 255 and cannot be mistaken for the -1 at the end.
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
    // The byte after a lone CR waits in pending and passes through this same test on the next
    // call, so CR CR LF comes out as CR, then LF.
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
        return token.c_str();
    }
    skipped = 0;
    bool quoted = false;
    token.clear();
    // No length limit: a long name must read back whole, or the rest of the file is
    // read out of step. The file's own size bounds it.
    for (;;) {
        const int c = GetChar();
        if (c < 0)
            break;
        // A quote opens a quoted token only at its start; in a"b it is an ordinary character.
        if (c == '"' && token.empty() && !quoted) {
            quoted = true;
            continue;
        }
        if (IsSeparator(c, quoted)) {
            if (token.empty()) {
                ++skipped;
                continue;
            }
            // The separator that ends a token is consumed uncounted: after "a,  b" has been read
            // up to b, Skipped gives 2.
            break;
        }
        token += char(c);
    }
    return token.c_str();
}

void InputStream::PutBack(const char* text)
{
    // When text is the pointer GetToken returned, token already holds it and no copy is made.
    if (text != token.c_str())
        token = text ? text : "";
    hasPutBack = true;
}

int16_t InputStream::GetShort()
{
    return static_cast<int16_t>(ParseUInt(GetToken()));
}

uint32_t InputStream::GetLong()
{
    return ParseUInt(GetToken());
}

uint16_t InputStream::GetHex16(bool* ok)
{
    return ReadHex(GetToken(), ok, [](const char* t, bool* w) { return ParseHex16(t, w); });
}

uint32_t InputStream::GetHex32(bool* ok)
{
    return ReadHex(GetToken(), ok, [](const char* t, bool* w) { return ParseHex32(t, w); });
}
