#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "common/idf.h"

// Careful readers of record chunks: a value of the wrong type or without its bytes
// counts as damage, never as a number or a text read past its end.
namespace records {

inline bool EqualsNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    for (; *a && *b; ++a, ++b) {
        char ca = *a;
        char cb = *b;
        if (ca >= 'A' && ca <= 'Z')
            ca = char(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = char(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

enum class Read
{
    Missing,
    Ok,
    Damaged,
};

// A string child: Missing when absent, Damaged when it is not a terminated text.
inline Read ReadText(const IDF::Chunk* chunk, const char* name, const char*& text)
{
    text = nullptr;
    const IDF::Chunk* const child = chunk ? chunk->Find(name) : nullptr;
    if (!child)
        return Read::Missing;
    if (child->GetType() != IDF::String)
        return Read::Damaged;
    text = child->GetString();
    return text ? Read::Ok : Read::Damaged;
}

// A 32-bit (or 16-bit) number child.
inline Read ReadNumber(const IDF::Chunk* chunk, const char* name, int32_t& value)
{
    const IDF::Chunk* const child = chunk ? chunk->Find(name) : nullptr;
    if (!child)
        return Read::Missing;
    if (child->GetType() == IDF::Longs && child->GetLength() >= 4 && child->GetData()) {
        value = child->GetInt();
        return Read::Ok;
    }
    if (child->GetType() == IDF::Shorts && child->GetLength() >= 2 && child->GetData()) {
        value = child->GetShort();
        return Read::Ok;
    }
    return Read::Damaged;
}

inline std::optional<std::string> OptionalText(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

inline const char* TextOrNull(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

} // namespace records
