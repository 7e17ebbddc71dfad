#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The program's text builder and word reader. Texts are appended (texts, numbers,
// characters, hex digits) and read back with a cursor tokenizer. Appending a null text
// writes "<void>" and an empty one "<null>"; stored texts carry these markers.
// Texts are Windows-1252 bytes.
class FString
{
public:
    static constexpr int defaultCapacity = 1000;
    static constexpr int hexValueCount = 400; // most values ReadHexWords/ReadHexBytes give

    // Capacity 1000: 998 characters fit before the first growth.
    FString();
    virtual ~FString();
    FString(const FString&) = delete;
    FString& operator=(const FString&) = delete;
    FString(FString&& other) noexcept;
    FString& operator=(FString&& other) noexcept;

    // A text buffer of that many bytes (at least 2).
    static FString WithCapacity(int capacity);
    // Capacity strlen(text) + 1000, holding the text ("<void>" for null, "<null>" for "").
    static FString FromText(const char* text);
    // A copy of the other's text; the copy of an empty text is empty.
    static FString FromFString(const FString& other);

    // length, cursor, extraSeparator and keepQuotes to 0, hexDigits to 4; the buffer stays.
    void Clear();
    // Empties the text, resets the cursor, then appends.
    void Assign(const char* text);
    FString& operator=(const char* text);
    void AssignInt(int value);

    // Core appends. A null text appends "<void>", an empty one "<null>". The buffer grows
    // as needed (by the need plus 1000).
    FString& Append(const char* text);
    FString& Append(const std::string& text);
    // Appends one character (a NUL is ignored).
    FString& PushChar(char c);
    FString& PushInt(int value);
    FString& PushLong(long value);
    FString& PushUnsigned(unsigned long value);
    // value / 100 with two decimals.
    FString& PushHundredths(int value);

    // Space encoding for words inside blank-separated texts: a blank becomes '*' and a
    // '*' the byte 0xA3. NextDecodedWord reads it back.
    FString& AppendEncodedText(const char* text);
    FString& AppendEncoded(const char* text);

    // Uppercase hex digits. hexDigits (3 or 4) sets the digits per 16-bit value.
    FString& AppendHex32(uint32_t value);
    FString& AppendHex16(uint32_t value);
    FString& AppendHexByte(uint32_t value);
    FString& AppendHexBytes(const uint8_t* block, int count);
    FString& AppendHexDigit(uint32_t value);

    // "1 game", "3 games".
    FString& AppendCount(int count, const char* word);
    // "January 12, 1999".
    FString& AppendCurrentDate();
    // "2:07:05 pm".
    FString& AppendCurrentTime();
    // "12\1\1999".
    FString& AppendDateNumbers();
    // "14:07".
    FString& AppendClockTime();

    // Stream appends; each returns the object so that appends chain.
    FString& AppendText(const char* text) { return Append(text); }
    FString& AppendInt(int value) { return PushInt(value); }
    FString& AppendLong(long value) { return PushLong(value); }
    FString& AppendUnsigned(unsigned long value) { return PushUnsigned(value); }
    FString& AppendChar(char c) { return PushChar(c); }
    FString& AppendBool(bool value) { return Append(value ? "true" : "false"); }
    // As the standard stream formats by default (%g: 0.5 is "0.5", 1234567 "1.23457e+06").
    FString& AppendFloat(float value) { return AppendDouble(value); }
    FString& AppendDouble(double value);

    FString& operator<<(const char* text) { return AppendText(text); }
    FString& operator<<(const std::string& text) { return Append(text); }
    FString& operator<<(int value) { return AppendInt(value); }
    FString& operator<<(long value) { return AppendLong(value); }
    FString& operator<<(long long value) { return AppendLong(static_cast<long>(value)); }
    FString& operator<<(unsigned value) { return AppendUnsigned(value); }
    FString& operator<<(unsigned long value) { return AppendUnsigned(value); }
    FString& operator<<(unsigned long long value)
    {
        return AppendUnsigned(static_cast<unsigned long>(value));
    }
    FString& operator<<(char c) { return AppendChar(c); }
    FString& operator<<(bool value) { return AppendBool(value); }
    FString& operator<<(float value) { return AppendFloat(value); }
    FString& operator<<(double value) { return AppendDouble(value); }

    // Editing.
    // The last character, 0 when empty.
    char LastChar() const;
    // Removes and returns the last character; 0 when empty.
    char RemoveLastChar();
    // Cuts the text at the last occurrence of c; false when absent.
    bool TruncateAtLast(char c);
    void ReplaceChar(char from, char to);
    // Replaces the first c by the text (how '%' in a message becomes a name). An empty
    // result becomes "<void>".
    void ReplaceFirstChar(char c, const char* text);
    // Replaces the first occurrence (case-sensitive); false when absent.
    bool ReplaceText(const char* find, const char* replacement);
    // One replacement, or with all every occurrence (searching on behind each inserted
    // replacement); false when find is absent.
    bool ReplaceAll(const char* find, const char* replacement, bool all = true);
    // Keeps, converts or drops each character by FilterChar; at most 998 are kept, and
    // a text with none kept becomes "<void>".
    void FilterChars(int flags);
    // Flags: 1 upper-case letters (and lower-case ones upper-cased), 2 lower-case
    // letters, 4 digits, 8 no digit first, 0x10 others as '_', 0x20 blanks. 0 = dropped.
    static char FilterChar(char c, int flags, int keptSoFar);

    // Reading and tokenizing.
    // The text, or null when it is empty (callers test the null).
    const char* GetText() const;
    // The text from the cursor; null at the end.
    const char* Rest() const;
    bool AtEnd() const { return cursor >= length; }
    void SetCursor(int position);

    // The next token: separators are blank, tab and the given one; a token in double
    // quotes runs to the closing quote. Null at the end or for an empty token. The
    // token stays valid until the next tokenizer call.
    virtual const char* NextWord(char separator = 0);
    // The next word written by AppendEncodedText: '*' read as a blank and 0xA3 as '*'.
    // Only the blank and the separator as it was end it; quotes and tabs are its own.
    const char* NextDecodedWord();
    // NUL always; inside quotes only the double quote; else blank, tab, extraSeparator.
    virtual bool IsSeparator(char c) const;

    // The next decimal integer, -1 when no digit was read (and for "-1").
    int ReadInt();
    // The next encoded word read as an integer; 0 when there is no word.
    int ReadDecodedInt();
    // The next hex number; 0 when no digit was read.
    uint32_t ReadHex();
    // The two hex digits at the (skipped-to) cursor as a byte; the cursor stays on them.
    int ReadHexByte();
    // The rest as 16-bit values of hexDigits digits each (at most 400), count in
    // hexCount; null without a text buffer. The cursor does not move.
    int32_t* ReadHexWords();
    // The rest as bytes of two hex digits (at most 400), count in hexCount.
    uint8_t* ReadHexBytes();
    static int HexDigitValue(char c);
    static int HexPairValue(const char* two);

    // Searches from the start of the text (not from the cursor); the cursor goes just
    // behind the first c. False, cursor unchanged, when absent.
    bool SkipPast(char c);
    // Searches from the start for the text; the cursor goes to its start. False for an
    // absent, null or empty text.
    bool Find(const char* text, bool ignoreCase = false);
    // Searches from the cursor for the key ignoring case, skips one ':' behind it and
    // gives the first word of the rest, at most 63 characters ("<void>" without a
    // word); nothing when the key is absent. The cursor does not move.
    std::optional<std::string> ValueAfter(const char* key);

    // Equal ignoring case.
    bool Equals(const char* other) const;
    bool operator==(const char* other) const { return Equals(other); }

    int32_t maxLength = 0;
    int32_t length = 0;
    int32_t cursor = 0;
    int32_t hexCount = 0;
    uint32_t hexDigits = 4;
    std::unique_ptr<int32_t[]> hexWords;
    std::unique_ptr<uint8_t[]> hexBytes;
    std::unique_ptr<char[]> text;
    std::unique_ptr<char[]> token;
    char extraSeparator = 0;
    bool quotedToken = false;
    bool keepQuotes = false;

protected:
    // A text buffer of that many bytes (at least 2), for subclasses.
    explicit FString(int capacity);

    // Makes token hold at least length + 1 bytes (tokenSize), so that any token of the
    // current text fits. Subclasses that write tokens call it rather than allocating.
    void EnsureTokenBuffer();
    // Moves the cursor over separators (by IsSeparator), never past length.
    void SkipSeparators();
    // Appends n characters, growing as needed.
    void AppendRaw(const char* chars, int n);

    int32_t tokenSize = 0;

private:
    // Room for n more characters behind the text.
    void Reserve(int n);
};
