#pragma once

#include <string>
#include <vector>

// The tokens of a text match file (*.mat): blank-separated words, each with the number
// of separator characters before it, which tells the left column from the right.
// Lines whose first non-blank character is ';' (headers and comments) are skipped.
class MatTokens
{
public:
    struct Token
    {
        std::string text;
        int skipped = 0;
    };

    MatTokens() = default;
    // The whole text of a file; false when it cannot be read.
    bool Open(const char* fileName);
    void SetText(const std::string& text);

    // The next token; false at the end of the input.
    bool Next(Token& token);
    // The next Next returns this token again.
    void PutBack(const Token& token);
    bool AtEnd() const;

private:
    std::vector<Token> tokens;
    size_t position = 0;
};
