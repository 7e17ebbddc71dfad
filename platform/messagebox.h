#pragma once

#include <functional>
#include <string>
#include <string_view>

// The ready-made message box: a caption, a text, a row of buttons and an icon,
// modal for the whole application.
namespace platform {

class Window;

enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
};

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Error,
    Question,
};

enum class MessageAnswer
{
    Ok,
    Cancel,
    Yes,
    No,
};

struct MessageBoxRequest
{
    std::string text;    // Windows-1252
    std::string caption; // Windows-1252
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    const Window* parent = nullptr;
};

// Shows the box and returns the button pressed; closing it otherwise gives Cancel
// (No for Yes/No). Without an application object nothing is shown and the answer is
// the one closing would give.
MessageAnswer ShowMessageBox(const Window* parent, std::string_view text, std::string_view caption,
                             MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::None);

// Tests: answers instead of the box; null shows the box again.
using MessageBoxHook = std::function<MessageAnswer(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace platform
