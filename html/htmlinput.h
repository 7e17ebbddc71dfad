#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/fstring.h"

// The tokenizer of a page: tags (the text between '<' and '>'), entities, words of
// text and, in preformatted mode, runs of blanks and newlines.
class HTMLString : public FString
{
public:
    explicit HTMLString(const char* source);

    // The next token; null when it is empty or the text is used up. The token lives in
    // the token buffer until the next call.
    const char* NextToken();

    bool preformatted = false;
    bool inTag = false;
    bool spaceAfter = false;

private:
    // Ends the token at n characters and works out spaceAfter from the cursor.
    const char* Finish(int n);
};

// The source of one page: owns the tokenizer and copies each token's flags.
class HTMLInput
{
public:
    // The tokenizer gets its own copy of the text; path and image directory are copied
    // (null stays null).
    HTMLInput(const char* pageText, const char* pagePath, const char* pageImageDirectory);
    ~HTMLInput();
    HTMLInput(const HTMLInput&) = delete;
    HTMLInput& operator=(const HTMLInput&) = delete;

    // The next token (null for an empty one), with isTag and spaceAfter updated.
    const char* NextToken();
    bool AtEnd() const;
    void SetPosition(int position);
    // Sets the flag here and in the tokenizer together.
    void SetPreformatted(bool value);
    // Writes the page text unchanged; false when the file cannot be written (the old
    // file then stays).
    bool SaveText(const char* fileName) const;

    const char* GetPath() const { return path.empty() && !hasPath ? nullptr : path.c_str(); }
    const char* GetImageDirectory() const
    {
        return imageDirectory.empty() && !hasImageDirectory ? nullptr : imageDirectory.c_str();
    }
    const char* GetText() const { return text; }
    HTMLString& GetString() { return *string; }

    std::unique_ptr<HTMLString> string;
    bool isTag = false;
    bool preformatted = false;
    bool spaceAfter = false;

private:
    const char* text; // not owned
    std::string path;
    bool hasPath = false;
    std::string imageDirectory;
    bool hasImageDirectory = false;
};

// One token as the layout sees it: the text, attribute lookups and the entity
// character. Built on the stack for each token; the text is the tokenizer's buffer.
class HTMLToken
{
public:
    static constexpr int kAttributeSize = 640;
    static constexpr int kEntityCount = 68;

    explicit HTMLToken(const char* tokenText) : text(tokenText) {}

    const char* GetText() const { return text; }
    bool StartsWithBracket() const { return text && text[0] == '<'; }
    bool IsEntity();
    char EntityChar();

    // The value of the named attribute (ignoring case), copied into the attribute
    // buffer; null when absent. A null name gives the first word after the tag name.
    const char* GetAttribute(const char* name);
    // -1 when missing or without digits; a value ending in '%' is that share of whole.
    int GetIntAttribute(const char* name, int whole);
    // The word at index n after the tag name, or null.
    const char* GetWord(int n);

    // The entity table's code for a name (case matters); 0 when unknown.
    static uint8_t LookUpEntity(const char* name);

    const char* text;
    std::array<char, kAttributeSize> attribute = {};
    uint8_t entity = 0;
    bool spaceAfter = true;

private:
    const char* Keep(const char* value);
};
