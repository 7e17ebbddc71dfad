#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Helpers for plain NUL-terminated character buffers (Windows-1252 bytes): copying
// with the "<void>"/"<null>" markers, ASCII-only case mapping, comparison, lookups in
// null-terminated lists of texts and number conversions. Free functions by design.

// Copies src into dst, NUL included. limit 0 means 1,000,000; when limit characters
// are reached before the NUL, at most limit - 1 characters are kept. A null src copies
// "<void>" (within the limit too); a null dst copies nothing and gives 0. Returns the
// number of characters before the NUL in dst.
int StrCopy(const char* src, char* dst, int limit = 0);

// Copies n bytes; returns n (0 for n <= 0 or a null pointer).
int MemCopy(const void* src, void* dst, int n);

// Copies a text of printable characters into dst, which holds dstSize bytes. At the
// first character from 1 to 31 or from 128 up it stops and returns -1 with dst empty.
// Otherwise returns the length copied (cut to dstSize - 1). A null src copies "<void>"
// and returns 5.
int CopyPrintable(const char* src, char* dst, int dstSize);

// A new copy of the text; null for a null text, and with rejectMarkers also for
// "<null>" and "<void>" in any letter case.
std::unique_ptr<char[]> StrDup(const char* text, bool rejectMarkers = false);

// Copies a random entry (RandomBelow of the smaller of n and the list's count) of a
// null-terminated list into dst of dstSize bytes. Nothing is drawn or copied (dst
// empty) for an empty list or n <= 0. Returns the length copied.
int PickRandomText(const char* const* list, char* dst, int n, int dstSize);

// ASCII letters only; every other byte is unchanged.
char ToLower(char c);
char ToUpper(char c);
bool IsVowel(char c);

// 0 when equal; 1 when a sorts before b; -1 when a sorts after b (the opposite of
// strcmp). Characters compare as signed 8-bit values, lower-cased unless
// caseSensitive; a text that ends first sorts first; null sorts after every text.
int StrCompare(const char* a, const char* b, bool caseSensitive = false);

// Index of the first entry of a null-terminated list equal by StrCompare; -1 for none.
int IndexInList(const char* text, const char* const* list, bool caseSensitive = false);
int FindInList(const char* text, const char* const* list, bool caseSensitive = false);

// Index of the first byte of the largest value among those of 0-127 (bytes taken as
// signed); 0 when none qualifies.
int IndexOfLargest(const void* bytes, int n);

// 16-bit sum of the bytes taken as signed values.
uint16_t Checksum16(const void* bytes, int n);

// 0 for null. Leading blanks and tabs skipped; then every character up to the first
// one below '!' (signed, so also 128-255) is examined and its decimal digits are
// accumulated, all else ignored ('1x2' is 12, '-5' is 5). Wraps in 32 bits.
uint32_t ParseUInt(const char* text);

// 0-15 for a hex digit of either case, 0xFF for any other character.
int HexValue(char c);

// "0x" (lowercase x) and 4 (8) hex digits. Without the prefix the result is 0. Reading
// stops at the NUL or the first non-hex character, so a short or bad value gives the
// digits before the fault. *wellFormed (when given) tells whether the prefix and all
// digits were there.
uint16_t ParseHex16(const char* text, bool* wellFormed = nullptr);
uint32_t ParseHex32(const char* text, bool* wellFormed = nullptr);

// Decimal text, '-' for negatives, with ',' between groups of three digits when
// thousandsCommas is set ("1,234,567"). The buffer must hold 27 bytes. Returns the
// length.
int IntToText(int32_t value, char* buffer, bool thousandsCommas = false);
int LongToText(long value, char* buffer, bool thousandsCommas = false);
int UnsignedToText(unsigned long value, char* buffer, bool thousandsCommas = false);

// value / 100, '.', then the hundredths as two digits: 1234 is "12.34", 5 is "0.05",
// -1234 is "-12.34". The buffer must hold 27 bytes. Returns the length.
int HundredthsToText(int32_t value, char* buffer);

// The same texts as strings.
std::string IntToString(int32_t value, bool thousandsCommas = false);
std::string LongToString(long value, bool thousandsCommas = false);
std::string UnsignedToString(unsigned long value, bool thousandsCommas = false);
std::string HundredthsToString(int32_t value);

// Integer Bresenham walk from a start toward an end point. Step delivers the points
// from the start's neighbour to one unit beyond the end on the major axis; the board
// animation relies on that last extra point.
struct LinePath
{
    int32_t step = 1;   // minor-axis step; -1 when the path is vertical
    int32_t yMajor = 0; // 1 when the path steps along y
    int32_t x = 0;
    int32_t y = 0;
    int32_t end = 0; // end coordinate on the major axis
    int32_t incrStraight = 0;
    int32_t error = 0;
    int32_t incrDiagonal = 0;
    int32_t xDecreasing = 0;
    int32_t yDecreasing = 0;

    LinePath(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    // Advances one point; true, without moving, once the path has passed its end.
    bool Step();
};

// Quarter turn of a point around a centre between the start and the end point.
struct ArcPath
{
    float quarter = 0;
    float angle = 0;
    float angleStep = 0;
    float x = 0;
    float y = 0;
    float centreX = 0;
    float centreY = 0;

    ArcPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool flip);

    // Advances by one step angle; true once the quarter turn is complete.
    bool Step();

private:
    // Where a degenerate arc (start on the centre) jumps to.
    float endX = 0;
    float endY = 0;
};
