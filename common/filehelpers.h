#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/filedialog.h"

namespace platform {
class Window;
}

// The file open dialog, centred on the screen whatever its owner.
class NiceFileOpenDialog
{
public:
    NiceFileOpenDialog(platform::Window* parent, platform::FileDialogRequest data,
                       const char* title = nullptr, int templateId = 0);
    // The chosen path, or nothing when cancelled.
    std::optional<std::string> Execute();

private:
    platform::FileDialogRequest data;
};

// The file save dialog, centred on the screen; an existing file is chosen without a question.
class NiceFileSaveDialog
{
public:
    NiceFileSaveDialog(platform::Window* parent, platform::FileDialogRequest data);
    std::optional<std::string> Execute();

private:
    platform::FileDialogRequest data;
};

// The chosen path, null when the dialog was cancelled. The text is overwritten by the
// next call. The filter is "description|pattern|...|"; templateId is not used.
const char* ChooseFileToOpen(platform::Window* parent, const char* filter, const char* defaultExtension,
                             const char* initialDirectory, const char* title = nullptr, int templateId = 0);
const char* ChooseFileToSave(platform::Window* parent, const char* filter, const char* defaultExtension,
                             const char* initialDirectory);

// The directory, a separator unless it ends with one, and the name: a backslash for a
// directory written with backslashes only, else '/'. An empty directory gives the name.
std::string PathIn(const std::string& directory, const char* name);
// True for an existing file or folder.
bool FileExists(const char* path);
// For an absolute path ("C:..." or "/..."), the part before its last separator (the
// whole path when it has none); null for a relative path. Overwritten by the next call.
const char* DirectoryOf(const char* path);
// The file name part of a path, without its extension unless keepExtension (a name
// that is only an extension keeps it). Paths are cut at 399 characters, with a warning
// above 400. Null for a null path. Overwritten by the next call.
const char* GetFilename(const char* path, bool keepExtension);
// The length of a file, -1 when it does not exist or is no regular file.
int32_t FileLength(const char* path);
// Moves or copies a file. Without overwrite they fail when the target exists; with
// it the target is replaced only by a complete file.
bool MoveFileSafe(const char* from, const char* to, bool overwrite);
bool CopyFileSafe(const char* from, const char* to, bool overwrite);
// Removes a folder; with deleteFiles its files first (names beginning with '.' are
// left, a subfolder or an undeletable file stops it with false). An empty path, a root
// or a bare drive is refused.
bool RemoveFolder(const char* path, bool deleteFiles);
