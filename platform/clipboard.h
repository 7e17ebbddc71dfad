#pragma once

#include <optional>
#include <string>
#include <string_view>

// The desktop's clipboard, text only. Texts are Windows-1252 on this side; line ends
// pass as they are.
namespace platform {

// False when there is no clipboard (no application object).
bool SetClipboardText(std::string_view text);
// Nothing when the clipboard holds no text. Characters outside Windows-1252 become '?'.
std::optional<std::string> GetClipboardText();

} // namespace platform
