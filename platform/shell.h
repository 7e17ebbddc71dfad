#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Opens web and mail addresses, and the program's own files, with the desktop's
// handler, never through a shell.
namespace platform {

// The URL (UTF-8) an address opens: "http://" put in front of "www." and "www2."
// addresses. Nothing for addresses holding control characters or blanks and for
// anything but http, https and mailto. A mail address keeps only the fields of a
// message in its query (to, cc, bcc, subject, body, in-reply-to), never files to attach.
std::optional<std::string> WebAddressUrl(std::string_view address);

// Opens the address (Windows-1252); false when it is refused or the desktop fails.
bool OpenWebAddress(std::string_view address);

// Opens one of the program's own files (a program path) with the desktop's handler;
// false when it is not a regular file or the desktop fails.
bool OpenLocalFile(std::string_view path);

// Tests: receives the URL instead of the desktop; null restores the desktop.
using OpenUrlHook = std::function<bool(const std::string& url)>;
void SetOpenUrlHook(OpenUrlHook hook);

} // namespace platform
