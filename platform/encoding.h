#pragma once

#include <string>
#include <string_view>

// The program's texts are Windows-1252 bytes; Qt speaks UTF-8. These convert at that
// boundary and nowhere else.
namespace platform {

// Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined map to
// the C1 control of the same value, so that every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252. A character the code page cannot hold becomes '?'; malformed
// UTF-8 bytes are taken as Latin-1.
std::string Utf8ToCp1252(std::string_view text);

} // namespace platform
