#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Token reader over a text file, under the IDF reader and the text match import.
// The file is read as bytes with CR LF folded to LF (a lone CR stays), so files with
// either line end read the same.
class InputStream
{
public:
    explicit InputStream(const char* fileName);
    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    bool IsOpen() const { return file != nullptr; }
    // Length of the file in bytes; 0 when it did not open.
    int64_t Size() const { return size; }

    // The end has been seen, or the file never opened.
    bool AtEnd() const { return !moreInput; }

    // The next byte (0-255), or -1 at the end of the file. Only the true end ends the
    // input: byte 0xFF is an ordinary character.
    int GetChar();

    // The next token (see the .cpp), of any length; an empty text at the end of the
    // input. The text stays valid until the next call.
    const char* GetToken();

    // The next GetToken returns this token again (one slot).
    void PutBack(const char* text);

    // Separators outside quotes: every character below '!' compared as signed (so bytes
    // 0x80-0xFF too) and ','; inside quotes only NUL and the double quote.
    static bool IsSeparator(int c, bool quoted);

    // Decimal digits of the next token, every other character ignored; wraps in 32 bits.
    // GetShort gives the value as the signed 16 bits its callers take.
    int16_t GetShort();
    uint32_t GetLong();

    // "0x" and 4 or 8 hex digits; a token without the prefix reads 0. A token with the
    // prefix but missing or bad digits clears *ok (when given) and reads the digits
    // before the fault.
    uint16_t GetHex16(bool* ok = nullptr);
    uint32_t GetHex32(bool* ok = nullptr);

    // Separator characters read before the first character of the last token.
    int32_t Skipped() const { return skipped; }

private:
    int ReadByte();

    std::string token;
    bool hasPutBack = false;
    bool moreInput = false;
    int32_t skipped = 0;
    std::FILE* file = nullptr;
    int64_t size = 0;
    std::vector<unsigned char> buffer;
    size_t bufferPos = 0;
    size_t bufferEnd = 0;
    int pending = -1; // a byte read ahead after a lone CR
};
