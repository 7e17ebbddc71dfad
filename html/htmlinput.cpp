/*
 * Cuts page text into tokens and reads what a token means. HTMLInput passes a request to its
 * HTMLString, which moves a cursor through its own copy of the text, and then copies the flags
 * that describe the token just read. HTMLToken looks inside that token for an entity or a tag's
 * attributes. A null token does not mean the end, because empty tokens are null too, so a reading
 * loop must ask AtEnd. A token must be used or copied before the next NextToken call, which reuses
 * the buffer.
 */
#include "html/htmlinput.h"

#include <cstring>
#include <string_view>

#include "platform/files.h"

namespace {

// Without the cast, letters above 127 would be negative where char is signed and would count as
// control characters.
bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 32;
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

struct EntityName
{
    const char* name;
    uint8_t code;
};

// HTML 2.0's Latin-1 names; "nbsp" is a plain blank here, and "atilde" stands twice.
constexpr EntityName kEntities[HTMLToken::kEntityCount] = {
    {"lt", 60},      {"gt", 62},      {"amp", 38},     {"quot", 34},    {"nbsp", 32},    {"copy", 169},
    {"AElig", 198},  {"Aacute", 193}, {"Acirc", 194},  {"Agrave", 192}, {"Aring", 197},  {"Atilde", 195},
    {"Auml", 196},   {"Ccedil", 199}, {"ETH", 208},    {"Eacute", 201}, {"Ecirc", 202},  {"Egrave", 200},
    {"Euml", 203},   {"Iacute", 205}, {"Icirc", 206},  {"Igrave", 204}, {"Iuml", 207},   {"Ntilde", 209},
    {"Oacute", 211}, {"Ocirc", 212},  {"Ograve", 210}, {"Oslash", 216}, {"Otilde", 213}, {"Ouml", 214},
    {"THORN", 222},  {"Uacute", 218}, {"Ucirc", 219},  {"Ugrave", 217}, {"Uuml", 220},   {"atilde", 227},
    {"aacute", 225}, {"acirc", 226},  {"aelig", 230},  {"agrave", 224}, {"aring", 229},  {"atilde", 227},
    {"auml", 228},   {"ccedil", 231}, {"eacute", 233}, {"ecirc", 234},  {"egrave", 232}, {"eth", 240},
    {"euml", 235},   {"iacute", 237}, {"icirc", 238},  {"igrave", 236}, {"iuml", 239},   {"ntilde", 241},
    {"oacute", 243}, {"ocirc", 244},  {"ograve", 242}, {"oslash", 248}, {"otilde", 245}, {"ouml", 246},
    {"szlig", 223},  {"thorn", 254},  {"uacute", 250}, {"ucirc", 251},  {"ugrave", 249}, {"uuml", 252},
    {"yacute", 253}, {"yuml", 255},
};

// An entity name is at most seven characters and its ';'.
constexpr int kEntityReach = 8;

// A decimal integer as FString reads one: optional '-', digits; -1 without a digit.
int ReadDecimal(const char* text)
{
    FString reader = FString::FromText(text);
    return reader.ReadInt();
}

} // namespace

// ---------------------------------------------------------------- HTMLString

HTMLString::HTMLString(const char* source) : FString(int(std::strlen(source ? source : "")) + defaultCapacity)
{
    // FString writes a marker for a null or empty text; a page without text has none.
    if (source && *source)
        Append(source);
}

// The character just before the cursor tells whether a gap was consumed. In "ab cd" the blank
// after "ab" is taken, so spaceAfter is true; in "ab<" the cursor stops right behind the 'b', so
// it is false.
const char* HTMLString::Finish(int n)
{
    token[size_t(n)] = 0;
    spaceAfter = cursor <= 0 || static_cast<unsigned char>(text[size_t(cursor - 1)]) <= 32;
    return n > 0 ? token.get() : nullptr;
}

const char* HTMLString::NextToken()
{
    EnsureTokenBuffer();
    spaceAfter = true;
    quotedToken = false;
    inTag = false;
    extraSeparator = 0;
    // One place of the buffer stays free for the closing zero.
    const int limit = tokenSize - 1;
    int n = 0;
    if (cursor < 0)
        cursor = 0;
    if (cursor >= length || text[size_t(cursor)] == 0)
        return Finish(0);

    // Blanks and newlines must be handed out before SkipSeparators runs, or preformatted spacing
    // would be lost. A newline is a token of its own; a run of blanks and tabs is one token, split
    // only when it fills the buffer.
    if (preformatted) {
        const char first = text[size_t(cursor)];
        if (first == '\n') {
            token[0] = '\n';
            ++cursor;
            token[1] = 0;
            return token.get();
        }
        if (IsBlankOrTab(first)) {
            while (cursor < length && IsBlankOrTab(text[size_t(cursor)]) && n < limit)
                token[size_t(n++)] = text[size_t(cursor++)];
            token[size_t(n)] = 0;
            return token.get();
        }
    }

    SkipSeparators();
    if (cursor >= length)
        return Finish(0);
    // The bracket itself is not stored: the token starts with the tag name, and inTag is what
    // marks it as a tag.
    if (text[size_t(cursor)] == '<') {
        inTag = true;
        ++cursor;
    }

    // Tries to read an entity, looking at most kEntityReach characters past the '&'. In "&T is
    // here" the eight characters "T is her" hold no ';', so the cursor goes back to just behind
    // the '&' and the word loop below continues with "&T". Blanks right after the '&' are skipped
    // but count towards the limit.
    if (!inTag && cursor < length && text[size_t(cursor)] == '&') {
        const int start = cursor;
        token[size_t(n++)] = '&';
        ++cursor;
        int consumed = 0;
        while (cursor < length && text[size_t(cursor)] == ' ' && consumed < kEntityReach) {
            ++cursor;
            ++consumed;
        }
        bool entity = false;
        while (true) {
            if (cursor >= length || text[size_t(cursor)] == 0) {
                // The text ran out before a ';', and what was gathered is handed out as it stands.
                entity = true;
                break;
            }
            if (consumed >= kEntityReach || n >= limit)
                break;
            const char c = text[size_t(cursor++)];
            token[size_t(n++)] = c;
            ++consumed;
            if (c == ';') {
                entity = true;
                break;
            }
        }
        if (entity) {
            token[size_t(n)] = 0;
            // Here the token's own last character decides, not the cursor: an entity closed by ';'
            // reports no space after it.
            const char last = token[size_t(n - 1)];
            spaceAfter = last == ' ' || last == '\f' || last == '\t' || last == '\n';
            return token.get();
        }
        // Too long for an entity: the '&' begins an ordinary word.
        cursor = start + 1;
        n = 1;
    }

    // A token that would start with a control character is empty; the character goes.
    if (n == 0 && cursor < length && IsControl(text[size_t(cursor)])) {
        // Moving past it matters: otherwise the next call would stop at the same character and a
        // reading loop would not advance.
        ++cursor;
        return Finish(0);
    }

    while (cursor < length && n < limit) {
        const char c = text[size_t(cursor)];
        if (c == 0)
            break;
        if (inTag) {
            ++cursor;
            if (c == '>')
                break;
            // Line breaks inside a tag become blanks, so a tag spread over several lines reads as
            // one line of words.
            token[size_t(n++)] = IsControl(c) ? ' ' : c;
            continue;
        }
        // Both characters stay unread, because they begin the next token.
        if (c == '<' || c == '&')
            break;
        if (IsSeparator(c) || IsControl(c)) {
            // Preformatted text keeps the blank or line break that ends a word for
            // the next token, so that its spacing and lines survive.
            if (!preformatted)
                ++cursor;
            break;
        }
        token[size_t(n++)] = c;
        ++cursor;
    }
    return Finish(n);
}

// ---------------------------------------------------------------- HTMLInput

HTMLInput::HTMLInput(const char* pageText, const char* pagePath, const char* pageImageDirectory)
    : string(std::make_unique<HTMLString>(pageText)), text(pageText)
{
    // An empty path and a null one both leave the string empty; the flag lets GetPath tell them
    // apart. The image directory works the same way.
    if (pagePath) {
        path = pagePath;
        hasPath = true;
    }
    if (pageImageDirectory) {
        imageDirectory = pageImageDirectory;
        hasImageDirectory = true;
    }
}

HTMLInput::~HTMLInput() = default;

const char* HTMLInput::NextToken()
{
    const char* const token = string->NextToken();
    spaceAfter = string->spaceAfter;
    isTag = string->inTag;
    return token;
}

// Looks only at the cursor, so leftover separators keep it false. After "ab" in "ab  " one blank
// remains, and one more NextToken returns null before the end is reached.
bool HTMLInput::AtEnd() const
{
    return string->cursor >= string->length;
}

void HTMLInput::SetPosition(int position)
{
    string->SetCursor(position);
}

void HTMLInput::SetPreformatted(bool value)
{
    preformatted = value;
    string->preformatted = value;
}

bool HTMLInput::SaveText(const char* fileName) const
{
    if (!fileName || !*fileName)
        return false;
    // Takes the tokenizer's copy, not the caller's text pointer, and uses the stored length.
    const std::string_view bytes(string->text.get(), size_t(string->length));
    return platform::WriteFileReplacing(fileName, bytes);
}

// ---------------------------------------------------------------- HTMLToken

uint8_t HTMLToken::LookUpEntity(const char* name)
{
    if (!name)
        return 0;
    // Case must count here: "Eacute" is 201 and "eacute" is 233. No entry has code 0, which leaves
    // 0 free to mean unknown.
    for (const EntityName& entry : kEntities)
        if (std::strcmp(entry.name, name) == 0)
            return entry.code;
    return 0;
}

char HTMLToken::EntityChar()
{
    // A successful IsEntity has already stored the code, so it is not worked out twice.
    if (entity != 0)
        return char(entity);
    if (!text || std::strlen(text) < 2)
        return ' ';
    // "&#65;" reads 65 and gives 'A'. Only the low eight bits are kept, so 321 gives 'A' as well.
    if (text[1] == '#')
        return char(uint8_t(ReadDecimal(text + 2) & 0xFF));
    const char* name = text + 1;
    if (*name == ' ')
        ++name;
    char cut[16] = {};
    std::strncpy(cut, name, 15);
    // The last character is dropped as the ';': "&eacute;" becomes "eacute;" and then "eacute",
    // which the table turns into 233. The name is first cut to 15 characters to fit the buffer.
    const size_t n = std::strlen(cut);
    if (n > 0)
        cut[n - 1] = 0;
    return char(LookUpEntity(cut));
}

// A token closed by ';' counts only if it yields a non-zero character, which is then kept for
// EntityChar. Without the ';' only the numeric form is accepted, and its code is not stored.
bool HTMLToken::IsEntity()
{
    if (!text || text[0] != '&')
        return false;
    const size_t n = std::strlen(text);
    if (text[n - 1] == ';') {
        const char c = EntityChar();
        if (c == 0)
            return false;
        entity = uint8_t(c);
        return true;
    }
    return n > 1 && text[1] == '#';
}

// The words come from FString objects local to the callers, so the value is copied into this
// token's own buffer. That buffer holds one value of up to 639 characters, and the next lookup
// overwrites it.
const char* HTMLToken::Keep(const char* value)
{
    // A missing word reads as FString's marker for a null text.
    if (!value)
        value = "<void>";
    std::strncpy(attribute.data(), value, attribute.size() - 1);
    attribute[attribute.size() - 1] = 0;
    return attribute.data();
}

const char* HTMLToken::GetAttribute(const char* name)
{
    if (!text)
        return nullptr;
    FString words = FString::FromText(text);
    words.NextWord();
    if (!name)
        return words.AtEnd() ? nullptr : Keep(words.NextWord());
    // Reads name and value in pairs: for "IMG src=a.gif" the tag name is already skipped, "src" is
    // read up to the '=', and then "a.gif" is its value.
    while (!words.AtEnd()) {
        const int before = words.cursor;
        const char* const attributeName = words.NextWord('=');
        const bool match = attributeName && FString::FromText(attributeName).Equals(name);
        const char* const value = words.NextWord('>');
        if (match)
            return Keep(value);
        // Ends the search when a round has read nothing, which would otherwise repeat forever.
        if (words.cursor == before)
            break;
    }
    return nullptr;
}

// With whole 640, "50%" gives 640 * 50 / 100 = 320, while "50" stays 50. The product is formed in
// 64 bits so that it cannot overflow before the division.
int HTMLToken::GetIntAttribute(const char* name, int whole)
{
    const char* const value = GetAttribute(name);
    if (!value)
        return -1;
    const int number = ReadDecimal(value);
    const size_t n = std::strlen(value);
    // The test for -1 keeps a lone "%" reported as having no number instead of taking a share of
    // it.
    if (number != -1 && n > 0 && value[n - 1] == '%')
        return int((int64_t(whole) * number) / 100);
    return number;
}

// Index 0 is the first word after the tag name. Unlike GetAttribute, a missing word stays null
// here and never becomes the "<void>" marker.
const char* HTMLToken::GetWord(int n)
{
    if (!text || n < 0)
        return nullptr;
    FString words = FString::FromText(text);
    words.NextWord();
    for (int i = 0;; ++i) {
        if (words.AtEnd())
            return nullptr;
        const char* const word = words.NextWord();
        if (i == n)
            return word ? Keep(word) : nullptr;
    }
}
