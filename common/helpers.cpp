/*
 * Copies, compares, parses and formats texts and numbers, and walks along a line or an arc point
 * by point. The list searches and the marker test in StrDup rest on StrCompare; the number writers
 * share one digit routine and the hex readers one parser. The writers into a caller's buffer are
 * given no size, so the caller must bring enough room. A walker's constructor sets the starting
 * point and the increments, and Step is then repeated until it returns true.
 */
#include "common/helpers.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/random.h"

namespace {

constexpr int kDefaultCopyLimit = 1000000;
constexpr const char* kVoid = "<void>";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits from the least significant, a ',' after every third when more follow, the
// sign, then reversed into the buffer.
int MagnitudeToText(unsigned long long magnitude, bool negative, char* buffer, bool thousandsCommas)
{
    char reversed[32];
    int n = 0;
    int digits = 0;
    do {
        // For 1234567 commas go in before the fourth and seventh digit from the right, giving
        // "1,234,567"; 123 gets none.
        if (thousandsCommas && digits > 0 && digits % 3 == 0)
            reversed[n++] = ',';
        reversed[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (negative)
        reversed[n++] = '-';
    for (int i = 0; i < n; ++i)
        buffer[i] = reversed[n - 1 - i];
    buffer[n] = 0;
    return n;
}

// Needs a lower-case "0x". Too few digits still give a value but count as badly formed: with 4
// wanted, "0x1F" gives 31 and false. Digits beyond the wanted number are not looked at, so
// "0x12345" gives 0x1234 and true.
template <typename Value> Value ParseHexDigits(const char* text, int digits, bool* wellFormed)
{
    if (wellFormed)
        *wellFormed = false;
    if (!text || text[0] != '0' || text[1] != 'x')
        return 0;
    Value value = 0;
    int read = 0;
    for (const char* p = text + 2; read < digits; ++p, ++read) {
        const int digit = HexValue(*p);
        if (digit == 0xFF)
            break; // the NUL, or a bad digit: never read beyond the token
        value = Value((value << 4) | Value(digit));
    }
    if (wellFormed)
        *wellFormed = read == digits;
    return value;
}

} // namespace

// The limit includes the closing NUL: "hello" with limit 4 leaves "hel" and returns 3. With limit
// 0 the destination must have room for the whole text.
int StrCopy(const char* src, char* dst, int limit)
{
    if (!dst)
        return 0;
    if (limit < 0)
        return 0;
    if (limit == 0)
        limit = kDefaultCopyLimit;
    if (!src)
        src = kVoid;
    for (int i = 0; i < limit; ++i) {
        dst[i] = src[i];
        if (src[i] == 0)
            return i;
    }
    dst[limit - 1] = 0;
    return limit - 1;
}

int MemCopy(const void* src, void* dst, int n)
{
    if (n <= 0 || !src || !dst)
        return 0;
    std::memmove(dst, src, size_t(n));
    return n;
}

int CopyPrintable(const char* src, char* dst, int dstSize)
{
    if (!dst || dstSize <= 0)
        return -1;
    if (!src) {
        // The design gives 5 for the marker's copy; callers may count on it.
        const int copied = StrCopy(kVoid, dst, dstSize);
        return copied < 5 ? copied : 5;
    }
    // The whole text is checked before anything is copied, so one bad byte empties the
    // destination, even if it lies beyond what would fit.
    int n = 0;
    for (; src[n] != 0; ++n) {
        const unsigned char c = static_cast<unsigned char>(src[n]);
        if (c < 32 || c >= 128) {
            dst[0] = 0;
            return -1;
        }
    }
    return StrCopy(src, dst, dstSize);
}

std::unique_ptr<char[]> StrDup(const char* text, bool rejectMarkers)
{
    if (!text)
        return nullptr;
    if (rejectMarkers && (StrCompare(text, "<null>", false) == 0 || StrCompare(text, kVoid, false) == 0))
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    auto copy = std::make_unique<char[]>(size);
    std::memcpy(copy.get(), text, size);
    return copy;
}

int PickRandomText(const char* const* list, char* dst, int n, int dstSize)
{
    if (!dst || dstSize <= 0)
        return 0;
    dst[0] = 0;
    if (!list)
        return 0;
    int count = 0;
    while (list[count])
        ++count;
    const int choices = n < count ? n : count;
    if (choices <= 0)
        return 0;
    return StrCopy(list[RandomBelow(choices)], dst, dstSize);
}

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
}

bool IsVowel(char c)
{
    switch (ToLower(c)) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
        return true;
    default:
        return false;
    }
}

// The sign is the reverse of strcmp: 1 means a sorts first, so "abc" against "abd" gives 1. Null
// equals null and sorts after any text. Bytes compare as signed, which puts those from 0x80 up
// before ASCII.
int StrCompare(const char* a, const char* b, bool caseSensitive)
{
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    for (;; ++a, ++b) {
        signed char ca = static_cast<signed char>(caseSensitive ? *a : ToLower(*a));
        signed char cb = static_cast<signed char>(caseSensitive ? *b : ToLower(*b));
        if (ca == cb) {
            if (ca == 0)
                return 0;
            continue;
        }
        // The text that ends first sorts first, whatever the other's character.
        if (ca == 0)
            return 1;
        if (cb == 0)
            return -1;
        return ca < cb ? 1 : -1;
    }
}

int IndexInList(const char* text, const char* const* list, bool caseSensitive)
{
    if (!list)
        return -1;
    for (int i = 0; list[i]; ++i) {
        if (StrCompare(text, list[i], caseSensitive) == 0)
            return i;
    }
    return -1;
}

int FindInList(const char* text, const char* const* list, bool caseSensitive)
{
    return IndexInList(text, list, caseSensitive);
}

int IndexOfLargest(const void* bytes, int n)
{
    if (!bytes)
        return 0;
    const auto* values = static_cast<const signed char*>(bytes);
    // Bytes are read as signed, so values from 0x80 up are negative and never beat this start; if
    // all are, the answer is 0. The strict test keeps the first of equals: 3, 9, 9 gives 1.
    int best = -1;
    int index = 0;
    for (int i = 0; i < n; ++i) {
        if (values[i] > best) {
            best = values[i];
            index = i;
        }
    }
    return index;
}

uint16_t Checksum16(const void* bytes, int n)
{
    if (!bytes)
        return 0;
    // As signed bytes, 0x01 and 0xFF sum to 0. The sum wraps at 16 bits.
    const auto* values = static_cast<const signed char*>(bytes);
    uint16_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum = uint16_t(sum + values[i]);
    return sum;
}

uint32_t ParseUInt(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    uint32_t value = 0;
    // Ends at a blank, a control character or a byte from 0x80 up, which is negative as signed.
    // Other non-digits are skipped, so "1,234" gives 1234 and "-5" gives 5; large numbers wrap
    // modulo 2^32.
    for (; static_cast<signed char>(*text) >= '!'; ++text) {
        if (IsDigit(*text))
            value = value * 10u + uint32_t(*text - '0');
    }
    return value;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0xFF;
}

uint16_t ParseHex16(const char* text, bool* wellFormed)
{
    return ParseHexDigits<uint16_t>(text, 4, wellFormed);
}

uint32_t ParseHex32(const char* text, bool* wellFormed)
{
    return ParseHexDigits<uint32_t>(text, 8, wellFormed);
}

int IntToText(int32_t value, char* buffer, bool thousandsCommas)
{
    return LongToText(value, buffer, thousandsCommas);
}

int LongToText(long value, char* buffer, bool thousandsCommas)
{
    // The magnitude as unsigned, so that the smallest value is written in full.
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return MagnitudeToText(magnitude, negative, buffer, thousandsCommas);
}

int UnsignedToText(unsigned long value, char* buffer, bool thousandsCommas)
{
    return MagnitudeToText(value, false, buffer, thousandsCommas);
}

int HundredthsToText(int32_t value, char* buffer)
{
    const bool negative = value < 0;
    // Widened first, so that the smallest 32-bit value can be negated. The sign is passed on
    // separately because -5 has 0 before the point and must still give "-0.05".
    const int64_t magnitude = negative ? -int64_t(value) : int64_t(value);
    int n = MagnitudeToText(static_cast<unsigned long long>(magnitude / 100), negative, buffer, false);
    const int hundredths = int(magnitude % 100);
    buffer[n++] = '.';
    buffer[n++] = char('0' + hundredths / 10);
    buffer[n++] = char('0' + hundredths % 10);
    buffer[n] = 0;
    return n;
}

std::string IntToString(int32_t value, bool thousandsCommas)
{
    char buffer[32];
    return std::string(buffer, size_t(IntToText(value, buffer, thousandsCommas)));
}

std::string LongToString(long value, bool thousandsCommas)
{
    char buffer[32];
    return std::string(buffer, size_t(LongToText(value, buffer, thousandsCommas)));
}

std::string UnsignedToString(unsigned long value, bool thousandsCommas)
{
    char buffer[32];
    return std::string(buffer, size_t(UnsignedToText(value, buffer, thousandsCommas)));
}

std::string HundredthsToString(int32_t value)
{
    char buffer[32];
    return std::string(buffer, size_t(HundredthsToText(value, buffer)));
}

// The axis with the larger distance moves on every step, and error decides when the other follows.
// The terms are doubled to stay whole. From (0,0) to (4,2) error starts at 0 with increments 4 and
// -4, so the points are (1,0), (2,1), (3,1), (4,2).
LinePath::LinePath(int32_t x0, int32_t y0, int32_t x1, int32_t y1) : x(x0), y(y0)
{
    const int32_t dx = std::abs(x1 - x0);
    const int32_t dy = std::abs(y1 - y0);
    xDecreasing = x1 < x0;
    yDecreasing = y1 < y0;
    if (dy < dx) {
        yMajor = 0;
        end = x1;
        incrStraight = 2 * dy;
        error = 2 * dy - dx;
        incrDiagonal = 2 * dy - 2 * dx;
    } else {
        yMajor = 1;
        end = y1;
        incrStraight = 2 * dx;
        error = 2 * dx - dy;
        incrDiagonal = 2 * dx - 2 * dy;
    }
    step = (x1 == x0) ? -1 : 1;
}

bool LinePath::Step()
{
    int32_t& major = yMajor ? y : x;
    int32_t& minor = yMajor ? x : y;
    const bool majorDecreasing = yMajor ? yDecreasing : xDecreasing;
    const bool minorDecreasing = yMajor ? xDecreasing : yDecreasing;

    // Tested before moving, and only for being past the end: on a line from x = 0 to 4 the fifth
    // call moves to 5 and the sixth returns true.
    if ((majorDecreasing && major < end) || (!majorDecreasing && major > end))
        return true;
    major += majorDecreasing ? -1 : 1;
    if (error > 0) {
        minor += minorDecreasing ? -step : step;
        error += incrDiagonal;
    } else {
        error += incrStraight;
    }
    return false;
}

ArcPath::ArcPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool flip) : endX(float(x1)), endY(float(y1))
{
    const int32_t f = std::abs(x1 - x0) / 2;
    const int32_t cx = (x0 < x1 ? x0 : x1) + f;
    int32_t cy;
    // At different heights the centre lies midway between them, at equal heights half the width
    // away: from (0,0) to (10,0) it is (5,5), or (5,-5) with flip.
    if (y0 != y1)
        cy = (y0 < y1 ? y0 : y1) + std::abs(y1 - y0) / 2;
    else
        cy = flip ? y0 - f : y0 + f;
    centreX = float(cx);
    centreY = float(cy);
    quarter = std::bit_cast<float>(uint32_t(0x3FC90FDA));
    angle = 0;
    x = float(x0);
    y = float(y0);
    // The angle step shrinks as the start lies farther from the centre: m and t of 5 give 1/32. A
    // call thus moves the point by roughly a third of a unit at most.
    const int32_t m = std::abs(x0 - cx);
    const int32_t t = std::abs(y0 - cy);
    // A start on the centre has no arc to follow: the first Step jumps to the end.
    angleStep = (m + t == 0) ? 0.0f : float(1.0 / (3.2 * double(m + t)));
}

bool ArcPath::Step()
{
    if (angleStep == 0.0f) {
        x = endX;
        y = endY;
        angle = quarter;
        return true;
    }
    // The new x feeds into y. With the old x the point would drift outward a little at every step
    // instead of staying near its circle.
    x = (centreY - y) * angleStep + x;
    y = y + angleStep * (x - centreX);
    angle += angleStep;
    return angle >= quarter;
}
