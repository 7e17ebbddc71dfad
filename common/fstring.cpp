/*
 * Holds a growing, NUL-terminated text that is built by appending and read back through a cursor.
 * Appends end in AppendRaw, which has Reserve enlarge the buffer first; the readers move or
 * consult the cursor and copy words into a token buffer that the next word overwrites. Separator,
 * quote and hex-width settings stay in the object between calls and influence later reads. A null
 * source is stored as "<void>" and an empty one as "<null>", so a missing value still occupies a
 * word in the text.
 */
#include "common/fstring.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/datetime.h"
#include "common/helpers.h"
#include "platform/clock.h"

namespace {

constexpr const char* kVoid = "<void>";
constexpr const char* kNull = "<null>";
// Stands for a real '*' in encoded text, where '*' itself means a blank.
constexpr char kEncodedStar = char(0xA3);
constexpr int kValueAfterMax = 63;
// Spare characters added at each growth, so that appending one character at a time doesn't
// reallocate every time.
constexpr int kGrowthRoom = 1000;

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

FString::FString() : FString(defaultCapacity) {}

FString::FString(int capacity)
{
    // A capacity below 2 would leave no room for a character and its NUL.
    capacity = std::max(capacity, 2);
    text = std::make_unique<char[]>(size_t(capacity));
    maxLength = capacity - 1;
    Clear();
}

FString::~FString() = default;

FString::FString(FString&& other) noexcept
{
    *this = std::move(other);
}

// Leaves the other object without a buffer and with zero length. It can still be used: Reserve
// allocates a new buffer at its next append.
FString& FString::operator=(FString&& other) noexcept
{
    if (this == &other)
        return *this;
    maxLength = std::exchange(other.maxLength, 0);
    length = std::exchange(other.length, 0);
    cursor = std::exchange(other.cursor, 0);
    hexCount = std::exchange(other.hexCount, 0);
    hexDigits = std::exchange(other.hexDigits, 4u);
    hexWords = std::move(other.hexWords);
    hexBytes = std::move(other.hexBytes);
    text = std::move(other.text);
    token = std::move(other.token);
    tokenSize = std::exchange(other.tokenSize, 0);
    extraSeparator = std::exchange(other.extraSeparator, char(0));
    quotedToken = std::exchange(other.quotedToken, false);
    keepQuotes = std::exchange(other.keepQuotes, false);
    return *this;
}

FString FString::WithCapacity(int capacity)
{
    return FString(capacity);
}

// The capacity is the text's length plus the default, leaving room for later appends. A null
// source gives "<void>" and an empty one "<null>", as in Append.
FString FString::FromText(const char* source)
{
    const int64_t size = source ? int64_t(std::strlen(source)) : 0;
    FString result(int(std::min<int64_t>(size + defaultCapacity, INT32_MAX)));
    result.Append(source);
    return result;
}

// Copies the text only; the cursor and the reading settings start at their defaults.
FString FString::FromFString(const FString& other)
{
    FString result(other.length + defaultCapacity);
    // An empty original copies as empty, not as "<void>".
    if (other.length > 0)
        result.Append(other.GetText());
    return result;
}

// Also resets the separator, quote and hex-width settings, which Assign leaves alone. The buffer
// keeps its size.
void FString::Clear()
{
    length = 0;
    cursor = 0;
    extraSeparator = 0;
    keepQuotes = false;
    hexDigits = 4;
    if (text)
        text[0] = 0;
}

void FString::Assign(const char* source)
{
    // Without this branch Assign(GetText()) would store "<null>", because ending the text at index
    // 0 also empties the source. The copy lies outside the buffer, so the nested call takes the
    // plain path.
    if (source && text && source >= text.get() && source < text.get() + maxLength) {
        // Assigning (part of) our own text: take a copy before it is overwritten.
        const std::string copy(source);
        Assign(copy.c_str());
        return;
    }
    length = 0;
    cursor = 0;
    if (text)
        text[0] = 0;
    Append(source);
}

FString& FString::operator=(const char* source)
{
    Assign(source);
    return *this;
}

void FString::AssignInt(int value)
{
    length = 0;
    cursor = 0;
    if (text)
        text[0] = 0;
    PushInt(value);
}

void FString::Reserve(int n)
{
    // The strict comparison leaves a place for the NUL. With capacity 10, maxLength is 9; adding 5
    // characters to 4 gives 9, which is not below 9, so the buffer grows to 9 + 5 + 1000 = 1014.
    if (text && int64_t(length) + n < maxLength)
        return;
    const int64_t wanted = int64_t(maxLength) + n + kGrowthRoom;
    const int newMax = int(std::min<int64_t>(wanted, INT32_MAX - 1));
    auto grown = std::make_unique<char[]>(size_t(newMax));
    if (text)
        std::memcpy(grown.get(), text.get(), size_t(length) + 1);
    else
        grown[0] = 0;
    text = std::move(grown);
    maxLength = newMax;
}

// Adds exactly n characters and no placeholder for an empty piece. The source needs no NUL of its
// own.
void FString::AppendRaw(const char* chars, int n)
{
    if (n <= 0)
        return;
    if (text && chars >= text.get() && chars < text.get() + maxLength) {
        // Appending our own text: growth would free it under us.
        const std::string copy(chars, size_t(n));
        AppendRaw(copy.data(), n);
        return;
    }
    Reserve(n);
    std::memcpy(text.get() + length, chars, size_t(n));
    length += n;
    text[length] = 0;
}

// Even an empty source lengthens the text, by the six characters of "<null>". Code that wants
// nothing added for an empty piece has to test for it first or use AppendRaw.
FString& FString::Append(const char* source)
{
    if (!source)
        source = kVoid;
    else if (*source == 0)
        source = kNull;
    AppendRaw(source, int(std::strlen(source)));
    return *this;
}

FString& FString::Append(const std::string& source)
{
    return Append(source.c_str());
}

FString& FString::PushChar(char c)
{
    // A NUL cannot be part of the text.
    if (c != 0)
        AppendRaw(&c, 1);
    return *this;
}

FString& FString::PushInt(int value)
{
    char buffer[32];
    IntToText(value, buffer, false);
    return Append(buffer);
}

FString& FString::PushLong(long value)
{
    char buffer[32];
    LongToText(value, buffer, false);
    return Append(buffer);
}

FString& FString::PushUnsigned(unsigned long value)
{
    char buffer[32];
    UnsignedToText(value, buffer, false);
    return Append(buffer);
}

FString& FString::PushHundredths(int value)
{
    char buffer[32];
    HundredthsToText(value, buffer);
    return Append(buffer);
}

FString& FString::AppendEncodedText(const char* source)
{
    // An encoded word without characters would vanish between its blanks, so null and empty keep
    // their placeholders.
    if (!source || *source == 0)
        return Append(source);
    std::string encoded(source);
    for (char& c : encoded) {
        // One pass with else, so a '*' just made from a blank isn't encoded again. "a b*c" becomes
        // a, '*', b, the byte 0xA3 and c; NextDecodedWord reverses it.
        if (c == '*')
            c = kEncodedStar;
        else if (c == ' ')
            c = '*';
    }
    AppendRaw(encoded.data(), int(encoded.size()));
    return *this;
}

FString& FString::AppendEncoded(const char* source)
{
    return AppendEncodedText(source);
}

// The width setting applies to each half. 0x00120345 gives "00120345" with four digits and
// "012345" with three, where each half must be below 0x1000.
FString& FString::AppendHex32(uint32_t value)
{
    AppendHex16(value >> 16);
    return AppendHex16(value & 0xFFFF);
}

FString& FString::AppendHex16(uint32_t value)
{
    assert(hexDigits == 3 || hexDigits == 4);
    if (hexDigits == 3) {
        assert((value & 0xFFFF) < 0x1000);
        AppendHexDigit((value >> 8) & 0xFF);
        return AppendHexByte(value & 0xFF);
    }
    AppendHexByte((value >> 8) & 0xFF);
    return AppendHexByte(value & 0xFF);
}

FString& FString::AppendHexByte(uint32_t value)
{
    AppendHexDigit((value >> 4) & 0xF);
    return AppendHexDigit(value & 0xF);
}

FString& FString::AppendHexBytes(const uint8_t* block, int count)
{
    if (!block)
        return *this;
    for (int i = 0; i < count; ++i)
        AppendHexByte(block[i]);
    return *this;
}

FString& FString::AppendHexDigit(uint32_t value)
{
    assert(value < 16);
    // 55 is 'A' - 10, so 10 gives 'A' and 15 gives 'F'.
    return PushChar(value < 10 ? char('0' + value) : char(value + 55));
}

FString& FString::AppendCount(int count, const char* word)
{
    PushInt(count);
    PushChar(' ');
    Append(word);
    // Zero and negative counts take the plural too: "0 items", "1 item".
    if (count != 1)
        PushChar('s');
    return *this;
}

FString& FString::AppendCurrentDate()
{
    return Append(TDate().AsString());
}

FString& FString::AppendCurrentTime()
{
    const std::string full = TTime().AsString();
    const int n = int(full.size());
    // The time follows the last blank that lies between index 1 and n - 4.
    int start = 1;
    for (int i = std::min(n - 4, n - 1); i >= 1; --i) {
        if (full[size_t(i)] == ' ') {
            start = i + 1;
            break;
        }
    }
    // A text too short to hold a time adds "<null>", since Append doesn't take "" as nothing.
    if (start >= n)
        return Append("");
    return Append(full.c_str() + start);
}

FString& FString::AppendDateNumbers()
{
    const platform::LocalTime now = platform::Now();
    PushInt(now.day);
    PushChar('\\');
    PushInt(now.month);
    PushChar('\\');
    return PushInt(now.year);
}

FString& FString::AppendClockTime()
{
    const platform::LocalTime now = platform::Now();
    PushInt(now.hour);
    PushChar(':');
    // Only the minute is padded: five past nine reads "9:05".
    if (now.minute < 10)
        PushChar('0');
    return PushInt(now.minute);
}

FString& FString::AppendDouble(double value)
{
    // %g with 6 significant digits, independent of the locale.
    char buffer[256];
    // to_chars writes no NUL, so the last byte of the buffer is kept back for it. 1234567 comes
    // out as "1.23457e+06".
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::general, 6);
    *result.ptr = 0;
    return Append(buffer);
}

char FString::LastChar() const
{
    return (text && length > 0) ? text[size_t(length - 1)] : char(0);
}

char FString::RemoveLastChar()
{
    if (!text || length <= 0)
        return 0;
    const char c = text[size_t(length - 1)];
    --length;
    text[size_t(length)] = 0;
    return c;
}

// Cuts off the character and all behind it: "a/b/c" at '/' becomes "a/b". The cursor stays where
// it was and may then lie behind the end, which the readers treat as the end of the text.
bool FString::TruncateAtLast(char c)
{
    if (!text)
        return false;
    for (int i = length - 1; i >= 0; --i) {
        if (text[size_t(i)] == c) {
            text[size_t(i)] = 0;
            length = i;
            return true;
        }
    }
    return false;
}

void FString::ReplaceChar(char from, char to)
{
    if (!text || from == 0)
        return;
    for (int i = 0; i < length; ++i) {
        if (text[size_t(i)] == from) {
            text[size_t(i)] = to;
            if (to == 0) {
                // The text now ends here.
                length = i;
                return;
            }
        }
    }
}

void FString::ReplaceFirstChar(char c, const char* replacement)
{
    FString rebuilt;
    int i = 0;
    while (i < length && text[size_t(i)] != c)
        rebuilt.AppendChar(text[size_t(i++)]);
    if (i < length) {
        // The replacement goes through Append, so a null or empty one inserts its placeholder
        // rather than deleting the character.
        rebuilt.Append(replacement);
        if (i + 1 < length)
            rebuilt.Append(text.get() + i + 1);
    }
    Clear();
    Append(rebuilt.GetText());
}

bool FString::ReplaceText(const char* find, const char* replacement)
{
    // Find searches from the start of the text and leaves the cursor on the match, which is where
    // the position below comes from. "a-b-c" with "-" replaced by "+" becomes "a+b-c".
    if (!Find(find, false))
        return false;
    const int at = cursor;
    const int findLength = int(std::strlen(find));
    FString rebuilt(length + defaultCapacity);
    if (at > 0)
        rebuilt.AppendRaw(text.get(), at);
    rebuilt.Append(replacement);
    if (at + findLength < length)
        rebuilt.AppendRaw(text.get() + at + findLength, length - at - findLength);
    // Only now may the old text go, since its head and tail were copied from it. Clear also puts
    // the cursor at 0 and resets the reading settings.
    Clear();
    Append(rebuilt.GetText());
    return true;
}

bool FString::ReplaceAll(const char* find, const char* replacement, bool all)
{
    // Find also refuses an empty search text, which would match at the same place forever in the
    // loop below.
    if (!Find(find, false))
        return false;
    if (!all)
        return ReplaceText(find, replacement);
    // Every occurrence from left to right, searching on behind each replacement, so a
    // replacement that contains the searched text is not found again.
    const std::string_view whole(text.get(), size_t(length));
    const std::string_view sought(find);
    FString rebuilt(length + defaultCapacity);
    size_t from = 0;
    // Only rebuilt grows in this loop, so the view into our own buffer stays valid. Replacing "a"
    // by "ba" in "aa" gives "baba".
    for (size_t at = whole.find(sought); at != std::string_view::npos; at = whole.find(sought, from)) {
        if (at > from)
            rebuilt.AppendRaw(whole.data() + from, int(at - from));
        rebuilt.Append(replacement);
        from = at + sought.size();
    }
    if (from < whole.size())
        rebuilt.AppendRaw(whole.data() + from, int(whole.size() - from));
    Clear();
    Append(rebuilt.GetText());
    return true;
}

// Returns the character to keep, or 0 to drop it. Flag 1 allows capitals and 2 small letters (with
// 1 alone they are raised to capitals), 4 allows digits, 8 drops digits while nothing has been
// kept, 0x20 keeps blanks, and 0x10 turns other characters, and blanks without 0x20, into '_'.
// With flags 0x1D "3d map!" becomes "D_MAP_".
char FString::FilterChar(char c, int flags, int keptSoFar)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 128)
        return 0;
    if (c >= 'A' && c <= 'Z')
        return (flags & 1) ? c : char(0);
    if (c >= 'a' && c <= 'z') {
        if (flags & 2)
            return c;
        return (flags & 1) ? ToUpper(c) : char(0);
    }
    if (c == ' ') {
        if (flags & 0x20)
            return ' ';
        return (flags & 0x10) ? '_' : char(0);
    }
    if (IsDecimalDigit(c)) {
        if (!(flags & 4))
            return 0;
        return ((flags & 8) && keptSoFar == 0) ? char(0) : c;
    }
    return (flags & 0x10) ? '_' : char(0);
}

void FString::FilterChars(int flags)
{
    // The rebuilt text holds what a default FString holds before it grows.
    const int most = defaultCapacity - 2;
    std::string kept;
    for (int i = 0; i < length && int(kept.size()) < most; ++i) {
        const char c = FilterChar(text[size_t(i)], flags, int(kept.size()));
        if (c != 0)
            kept.push_back(c);
    }
    Clear();
    // Null rather than "" when nothing passed, so the result is "<void>" and not "<null>".
    Append(kept.empty() ? nullptr : kept.c_str());
}

// Gives null, not "", for an empty text. The pointer goes stale when the text grows.
const char* FString::GetText() const
{
    return (text && length > 0) ? text.get() : nullptr;
}

const char* FString::Rest() const
{
    if (!text || cursor < 0 || cursor >= length)
        return nullptr;
    return text.get() + cursor;
}

// A position behind the end is accepted; the readers then find nothing.
void FString::SetCursor(int position)
{
    cursor = std::max(position, 0);
}

// A token can be no longer than the text, and one more place holds the NUL. A new buffer
// invalidates the token returned earlier, which the next word would overwrite anyway.
void FString::EnsureTokenBuffer()
{
    // Big enough for any token of the current text, however it has grown.
    const int needed = std::max(length + 1, 2);
    if (token && tokenSize >= needed)
        return;
    tokenSize = std::max(needed, maxLength);
    token = std::make_unique<char[]>(size_t(tokenSize));
}

bool FString::IsSeparator(char c) const
{
    if (c == 0)
        return true;
    // Inside quotes blanks, tabs and the extra separator belong to the token. Readers therefore
    // clear quotedToken before they skip separators.
    if (quotedToken)
        return c == '"';
    return c == ' ' || c == '\t' || (extraSeparator != 0 && c == extraSeparator);
}

void FString::SkipSeparators()
{
    // The NUL counts as a separator, so it is tested on its own; otherwise the cursor would step
    // over it.
    while (cursor < length && text[size_t(cursor)] != 0 && IsSeparator(text[size_t(cursor)]))
        ++cursor;
}

// Returns the next word or quoted token, or null when there is none. The separator given here
// stays set for later NextDecodedWord and number reads. Runs of separators yield no empty words:
// "a,,b" with ',' gives "a" and then "b". Without keepQuotes an empty pair of quotes also returns
// null, just like the end of the text.
const char* FString::NextWord(char separator)
{
    extraSeparator = separator;
    EnsureTokenBuffer();
    quotedToken = false;
    if (!text || cursor < 0 || cursor >= length || text[size_t(cursor)] == 0)
        return nullptr;
    SkipSeparators();

    int n = 0;
    if (cursor < length && text[size_t(cursor)] == '"') {
        quotedToken = true;
        if (keepQuotes)
            token[size_t(n++)] = '"';
        ++cursor;
    }
    while (cursor < length && n < tokenSize - 1) {
        const char c = text[size_t(cursor)];
        if (IsSeparator(c)) {
            // Steps over the separator or closing quote, so the next call begins behind it.
            ++cursor;
            if (keepQuotes && quotedToken && c == '"')
                token[size_t(n++)] = c;
            break;
        }
        token[size_t(n++)] = c;
        ++cursor;
    }
    token[size_t(n)] = 0;
    return n > 0 ? token.get() : nullptr;
}

const char* FString::NextDecodedWord()
{
    // An encoded word holds no blank, so only the blank (and the separator) ends it: a
    // double quote or a tab in it is a character of the text, never a quote or a break.
    EnsureTokenBuffer();
    quotedToken = false;
    if (!text || cursor < 0 || cursor >= length || text[size_t(cursor)] == 0)
        return nullptr;
    const auto ends = [this](char c) {
        return c == 0 || c == ' ' || (extraSeparator != 0 && c == extraSeparator);
    };
    // Uses the separator left by the last NextWord, since this method takes none of its own.
    while (cursor < length && text[size_t(cursor)] != 0 && ends(text[size_t(cursor)]))
        ++cursor;
    int n = 0;
    while (cursor < length && n < tokenSize - 1) {
        const char c = text[size_t(cursor++)];
        if (ends(c))
            break;
        token[size_t(n++)] = c;
    }
    token[size_t(n)] = 0;
    if (n == 0)
        return nullptr;
    for (char* p = token.get(); *p; ++p) {
        if (*p == '*')
            *p = ' ';
        else if (*p == kEncodedStar)
            *p = '*';
    }
    return token.get();
}

// Returns -1 when no number is found, the same value a written "-1" gives. The character behind
// the digits is consumed as well, so "12,7" gives 12 and then 7 on the next call.
int FString::ReadInt()
{
    if (!text)
        return -1;
    quotedToken = false;
    if (cursor < 0)
        cursor = 0;
    SkipSeparators();
    bool negative = false;
    if (cursor < length && text[size_t(cursor)] == '-') {
        negative = true;
        ++cursor;
    } else if (cursor >= length || !IsDecimalDigit(text[size_t(cursor)])) {
        return -1;
    }
    // Accumulated unsigned: the value wraps at 32 bits by design.
    uint32_t value = 0;
    bool anyDigit = false;
    while (cursor < length) {
        const char c = text[size_t(cursor++)];
        if (!IsDecimalDigit(c))
            break;
        value = value * 10u + uint32_t(c - '0');
        anyDigit = true;
    }
    if (!anyDigit)
        return -1;
    // Subtracting in unsigned arithmetic lets "-2147483648" through without signed overflow.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// A missing word gives 0, while a word that is no number gives ReadInt's -1. The number is read
// from a copy, so the cursor here ends up behind the whole word.
int FString::ReadDecodedInt()
{
    const char* word = NextDecodedWord();
    if (!word)
        return 0;
    FString number = FromText(word);
    return number.ReadInt();
}

// Stops at the first character that is no hex digit and consumes it: "1F 2" gives 31 and leaves
// the cursor on the 2. Without digits the result is 0; beyond eight digits only the low 32 bits
// remain.
uint32_t FString::ReadHex()
{
    if (!text)
        return 0;
    // Cleared here too: after a quoted token blanks would not separate.
    quotedToken = false;
    if (cursor < 0)
        cursor = 0;
    SkipSeparators();
    uint32_t value = 0;
    while (cursor < length) {
        const int digit = HexDigitValue(ToLower(text[size_t(cursor++)]));
        if (digit == 0xFF)
            break;
        value = value * 16u + uint32_t(digit);
    }
    return value;
}

// Peeks: separators are skipped, but the cursor is left on the first digit, so a second call reads
// the same byte.
int FString::ReadHexByte()
{
    if (!text)
        return 0;
    quotedToken = false;
    if (cursor < 0)
        cursor = 0;
    SkipSeparators();
    if (cursor >= length)
        return 0;
    const char first = text[size_t(cursor)];
    const char second = cursor + 1 < length ? text[size_t(cursor + 1)] : char(0);
    int high = HexDigitValue(first);
    if (high == 0xFF)
        high = 0;
    return ((high << 4) | HexDigitValue(second)) & 0xFF;
}

// Reads digits packed without blanks from the cursor on, without moving it. With four digits
// "0010FFFF" gives 0x10 and 0xFFFF; with three "01AFFF" gives 0x1A and 0xFFF. Leftover digits that
// fill no group are ignored. The array belongs to the FString and is overwritten by the next call.
int32_t* FString::ReadHexWords()
{
    if (!text)
        return nullptr;
    assert(hexDigits == 3 || hexDigits == 4);
    const int digits = hexDigits == 3 ? 3 : 4;
    if (!hexWords)
        hexWords = std::make_unique<int32_t[]>(hexValueCount);
    const char* rest = (cursor >= 0 && cursor < length) ? text.get() + cursor : "";
    const int count = std::min(int(std::strlen(rest)) / digits, hexValueCount);
    for (int i = 0; i < count; ++i) {
        const char* p = rest + i * digits;
        const int value = digits == 4 ? (HexPairValue(p) << 8) | HexPairValue(p + 2)
                                      : (HexDigitValue(p[0]) << 8) | HexPairValue(p + 1);
        hexWords[size_t(i)] = value & 0xFFFF;
    }
    hexCount = count;
    return hexWords.get();
}

uint8_t* FString::ReadHexBytes()
{
    if (!text)
        return nullptr;
    if (!hexBytes)
        hexBytes = std::make_unique<uint8_t[]>(hexValueCount);
    const char* rest = (cursor >= 0 && cursor < length) ? text.get() + cursor : "";
    const int count = std::min(int(std::strlen(rest)) / 2, hexValueCount);
    for (int i = 0; i < count; ++i)
        hexBytes[size_t(i)] = uint8_t(HexPairValue(rest + i * 2));
    // hexCount is shared with ReadHexWords, so it describes whichever of the two ran last. "0A1F7"
    // gives two bytes, 10 and 31.
    hexCount = count;
    return hexBytes.get();
}

int FString::HexDigitValue(char c)
{
    return HexValue(c);
}

int FString::HexPairValue(const char* two)
{
    if (!two)
        return 0xFF;
    const int high = HexDigitValue(two[0]);
    // Never read behind the text's NUL.
    const int low = HexDigitValue(two[0] != 0 ? two[1] : char(0));
    return ((high << 4) | low) & 0xFF;
}

// Searches from the start of the text, not from the cursor, which moves only on success. If the
// character is the last one, the cursor lands at the end and Rest returns null.
bool FString::SkipPast(char c)
{
    if (!text)
        return false;
    for (int i = 0; i < length; ++i) {
        if (text[size_t(i)] == c) {
            cursor = i + 1;
            return true;
        }
    }
    return false;
}

// Searches the whole text whatever the cursor was and puts it on the first character of the match,
// not behind it; ReplaceText relies on that. A failed search leaves the cursor alone.
bool FString::Find(const char* sought, bool ignoreCase)
{
    if (!text || !sought || *sought == 0)
        return false;
    const int n = int(std::strlen(sought));
    for (int start = 0; start + n <= length; ++start) {
        int i = 0;
        if (ignoreCase) {
            while (i < n && ToLower(text[size_t(start + i)]) == ToLower(sought[i]))
                ++i;
        } else {
            while (i < n && text[size_t(start + i)] == sought[i])
                ++i;
        }
        if (i == n) {
            cursor = start;
            return true;
        }
    }
    return false;
}

// Searches from the cursor, ignoring case, without moving it. Key "size" in "Size: 12 cm" gives
// "12". No key gives nullopt, while a key with nothing behind it gives "<void>", so callers can
// tell the two apart.
std::optional<std::string> FString::ValueAfter(const char* key)
{
    if (!text || !key || *key == 0)
        return std::nullopt;
    const int n = int(std::strlen(key));
    for (int start = std::max(cursor, 0); start + n <= length; ++start) {
        int i = 0;
        while (i < n && ToLower(text[size_t(start + i)]) == ToLower(key[i]))
            ++i;
        if (i < n)
            continue;
        int rest = start + n;
        if (rest < length && text[size_t(rest)] == ':')
            ++rest;
        if (rest >= length)
            return std::string(kVoid);
        // The word is split off in a copy, which leaves this object's cursor, token and separator
        // as they were. A quoted value keeps its blanks.
        FString remainder = FromText(text.get() + rest);
        const char* word = remainder.NextWord(0);
        if (!word)
            return std::string(kVoid);
        return std::string(word, std::min(std::strlen(word), size_t(kValueAfterMax)));
    }
    return std::nullopt;
}

bool FString::Equals(const char* other) const
{
    // An empty FString equals the empty text.
    return StrCompare(text ? text.get() : "", other, false) == 0;
}
