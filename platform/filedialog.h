#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file open and save dialogs, with Windows-style filters ("Matches (*.BGM)|*.bgm|"),
// a starting folder and a default extension. Patterns match ignoring case; the
// current directory is left as it was.
namespace platform {

class Window;

enum class FileDialogKind
{
    Open, // the file must exist
    Save, // the folder must exist; an existing file is chosen without a question
};

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;            // may be empty
    std::string filter;           // "description|pattern[;pattern]|...|"
    std::string defaultExtension; // without the dot, "bgm" (added in lower case); may be empty
    std::string initialDirectory; // program form
    const Window* parent = nullptr;
};

struct FileFilter
{
    std::string description;
    std::vector<std::string> patterns;
};

// The description and pattern pairs of a filter text; a trailing '|' is optional and a
// description without its pattern is dropped.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// The path with "." and the extension added when its file name has none. The extension
// is added in lower case, as files are named here ("BGM" gives "match.bgm"); a name the
// user typed keeps its own.
std::string WithDefaultExtension(std::string_view path, std::string_view extension);

// Runs the dialog; the chosen path in program form ('/' separators, Windows-1252),
// nothing when it was cancelled. A name that Windows-1252 cannot hold is refused with
// a message.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request);

// Tests: answers instead of the dialog (its answer still gets the default extension);
// null shows the dialog again.
using FileDialogHook = std::function<std::optional<std::string>(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);

} // namespace platform
