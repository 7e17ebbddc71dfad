#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The tokens of a text match file (*.mat): blank-separated words, each with the number
// of separator characters before it, which tells the left column from the right, and
// the line and column where it stands. Lines whose first non-blank character is ';'
// (headers and comments) are skipped.
class MatTokens
{
public:
    struct Token
    {
        std::string text;
        int skipped = 0;
        int line = 0;   // from 1
        int column = 0; // from 0, tabs expanded to every eighth column
    };

    MatTokens() = default;
    // The whole text of a file; false when it cannot be read.
    bool Open(const char* fileName);
    void SetText(const std::string& text);

    // The next token; false at the end of the input.
    bool Next(Token& token);
    // The next token without taking it; false at the end of the input.
    bool Peek(Token& token) const;
    // The next Next returns this token again.
    void PutBack(const Token& token);
    bool AtEnd() const;
    // Where reading stands, to come back to it.
    size_t Mark() const { return position; }
    void Rewind(size_t mark) { position = mark < tokens.size() ? mark : tokens.size(); }
    // The tokens left on the line are passed over.
    void SkipLine(int line);
    // The line's text from the column on, tabs expanded; empty past the end.
    std::string LineText(int line, int column = 0) const;
    // The whole text is UTF-8 and holds more than ASCII.
    bool IsUtf8() const { return utf8; }

private:
    std::string text;
    std::vector<size_t> lineStarts;
    std::vector<Token> tokens;
    size_t position = 0;
    bool utf8 = false;
};
