#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Settings files that behave as Windows profile files do: "[section]" headers and
// "key=value" lines, names compared ignoring ASCII case, defaults for whatever is
// missing, and writes that keep every other line (comments and unknown keys) as it
// was. Paths are in program form (see files.h).
namespace platform {

// The value of section/key, or the default (null as "") when the file, the section or
// the key is missing. A key present with an empty value gives "". Blanks around the
// value and one pair of enclosing double or single quotes are removed.
std::string GetProfileString(std::string_view section, std::string_view key, const char* defaultValue,
                             std::string_view path);

// The same into a buffer, cut to size - 1 characters and always terminated (when size
// is at least 1). Returns the number of characters copied.
size_t GetProfileString(std::string_view section, std::string_view key, const char* defaultValue,
                        char* buffer, size_t size, std::string_view path);

// The value's leading decimal number (blanks skipped, optional sign), 0 when it has no
// digits, the default when the file, section or key is missing. Negative values read
// back negative; the number wraps at 32 bits.
int32_t GetProfileInt(std::string_view section, std::string_view key, int32_t defaultValue,
                      std::string_view path);

// Writes key=value into section, making the file and the section when missing. A null
// value deletes the key; a null key deletes the whole section. The file keeps its line
// ends (CR LF for a new file) and is replaced only once the new content is complete.
// A line break in the value becomes a blank, so that a value cannot add lines; a
// section or key that holds one (or a ']' or '=') is refused. False when refused, when
// section is null or when the file cannot be written.
bool WriteProfileString(const char* section, const char* key, const char* value, std::string_view path);

struct ProfileEntry
{
    std::string section;
    std::string key;
    std::string value;
};

// Writes every entry as WriteProfileString would, in one replacement of the file, so
// that the file holds either all of them or none. False (and nothing written) when an
// entry is refused or the file cannot be written.
bool WriteProfileStrings(const std::vector<ProfileEntry>& entries, std::string_view path);

} // namespace platform
