/*
 * Puts plain C string functions, whose arguments may be null, over the platform's file dialogs and
 * file operations. A chooser builds a request, runs it through a dialog object and parks the
 * answer in a static string, as the path helpers that return a pointer also do. Such a pointer is
 * good until the same function is called again, and the strings have no lock, so threads must not
 * share these functions.
 */
#include "common/filehelpers.h"

#include <climits>
#include <cstring>
#include <utility>

#include "common/syshelpers.h"
#include "platform/files.h"

namespace {

constexpr size_t kFilenameLimit = 399;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Keeps the result alive until the next call of the same function.
const char* Keep(std::string& store, std::optional<std::string> value)
{
    // A cancelled dialog leaves the store as it was, so a path from an earlier successful call
    // still reads the same.
    if (!value)
        return nullptr;
    store = std::move(*value);
    return store.c_str();
}

platform::FileDialogRequest MakeRequest(platform::FileDialogKind kind, platform::Window* parent,
                                        const char* filter, const char* defaultExtension,
                                        const char* initialDirectory, const char* title)
{
    platform::FileDialogRequest r;
    r.kind = kind;
    r.parent = parent;
    r.filter = filter ? filter : "";
    r.defaultExtension = defaultExtension ? defaultExtension : "";
    r.initialDirectory = initialDirectory ? initialDirectory : "";
    r.title = title ? title : "";
    return r;
}

// "", a root ("/", "\", "//") or a bare drive ("C:", "C:\"): never emptied or removed.
bool IsRootOrEmpty(const char* path)
{
    if (path == nullptr)
        return true;
    // Strips the drive, then the leading separators. "C:\" leaves nothing and counts as a root,
    // while "C:\data" leaves "data" and does not.
    std::string_view p = path;
    if (p.size() >= 2 && p[1] == ':')
        p.remove_prefix(2);
    while (!p.empty() && IsSeparator(p.front()))
        p.remove_prefix(1);
    return p.empty();
}

} // namespace

NiceFileOpenDialog::NiceFileOpenDialog(platform::Window* parent, platform::FileDialogRequest request,
                                       const char* title, int /*templateId*/)
    : data(std::move(request))
{
    data.kind = platform::FileDialogKind::Open;
    data.parent = parent;
    if (title != nullptr)
        data.title = title;
}

// The layer centres its file dialogs on the screen.
std::optional<std::string> NiceFileOpenDialog::Execute()
{
    return platform::RunFileDialog(data);
}

NiceFileSaveDialog::NiceFileSaveDialog(platform::Window* parent, platform::FileDialogRequest request)
    : data(std::move(request))
{
    data.kind = platform::FileDialogKind::Save;
    data.parent = parent;
    data.title.clear();
}

std::optional<std::string> NiceFileSaveDialog::Execute()
{
    return platform::RunFileDialog(data);
}

const char* ChooseFileToOpen(platform::Window* parent, const char* filter, const char* defaultExtension,
                             const char* initialDirectory, const char* title, int templateId)
{
    // Opening and saving have a string each, so choosing a save path does not overwrite a path
    // still held from the open dialog.
    static std::string chosen;
    NiceFileOpenDialog dialog(parent,
                              MakeRequest(platform::FileDialogKind::Open, parent, filter, defaultExtension,
                                          initialDirectory, title),
                              title, templateId);
    return Keep(chosen, dialog.Execute());
}

const char* ChooseFileToSave(platform::Window* parent, const char* filter, const char* defaultExtension,
                             const char* initialDirectory)
{
    static std::string chosen;
    NiceFileSaveDialog dialog(parent, MakeRequest(platform::FileDialogKind::Save, parent, filter,
                                                  defaultExtension, initialDirectory, nullptr));
    return Keep(chosen, dialog.Execute());
}

std::string PathIn(const std::string& directory, const char* name)
{
    std::string path = directory;
    if (!path.empty() && !IsSeparator(path.back())) {
        // "C:\data" has only backslashes and gets one; "C:\data/maps" is mixed and gets '/', as
        // does "data", which has no separator to go by.
        const bool backslashes = path.find('\\') != std::string::npos && path.find('/') == std::string::npos;
        path += backslashes ? '\\' : '/';
    }
    return path + (name ? name : "");
}

bool FileExists(const char* path)
{
    return path != nullptr && platform::FileExists(path);
}

const char* DirectoryOf(const char* path)
{
    static std::string directory;
    directory.clear();
    if (path == nullptr || !platform::IsAbsolutePath(path))
        return nullptr;
    directory = path;
    // The separator itself is dropped: "C:\maps\a.bgm" gives "C:\maps", and "C:\a.bgm" gives "C:".
    const size_t cut = directory.find_last_of("\\/");
    if (cut == 0)
        directory.resize(1); // "/a.bgm" lies in "/"
    else if (cut != std::string::npos)
        directory.resize(cut);
    return directory.c_str();
}

const char* GetFilename(const char* path, bool keepExtension)
{
    static std::string name;
    if (path == nullptr)
        return nullptr;
    name = path;
    if (name.size() > kFilenameLimit + 1)
        Warning("GetFilename() used on too long a path!)");
    if (name.size() > kFilenameLimit)
        name.resize(kFilenameLimit);
    // Covers "C:a.bgm", where no separator follows the drive and the name starts at 2. In
    // "C:\maps\a.bgm" the last separator is at 7, so the name starts at 8.
    size_t start = 0;
    if (name.size() >= 3 && name[1] == ':')
        start = 2;
    const size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos && cut + 1 > start)
        start = cut + 1;
    name.erase(0, start);
    if (!keepExtension) {
        // The directory is already gone, so a dot in a folder name is not taken for an extension.
        // "a.b.bgm" becomes "a.b".
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot != 0)
            name.resize(dot);
    }
    return name.c_str();
}

int32_t FileLength(const char* path)
{
    if (path == nullptr)
        return -1;
    const int64_t size = platform::FileSize(path);
    // A length beyond 32 bits is capped, so a 3 GB file reports 2147483647 and not a negative
    // number.
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

bool MoveFileSafe(const char* from, const char* to, bool overwrite)
{
    return from != nullptr && to != nullptr && platform::MoveFile(from, to, overwrite);
}

bool CopyFileSafe(const char* from, const char* to, bool overwrite)
{
    return from != nullptr && to != nullptr && platform::CopyFile(from, to, overwrite);
}

bool RemoveFolder(const char* path, bool deleteFiles)
{
    if (IsRootOrEmpty(path))
        return false;
    if (deleteFiles) {
        std::string folder = path;
        if (folder.back() != ':' && !IsSeparator(folder.back()))
            folder += '\\';
        for (const platform::FolderEntry& entry : platform::ListFolder(folder + "*.*")) {
            if (entry.name[0] == '.')
                continue;
            // Stopping here undoes nothing: files deleted before the subfolder or the undeletable
            // file was reached stay deleted.
            if (entry.isFolder || !platform::DeleteFile(folder + entry.name))
                return false;
        }
    }
    return platform::RemoveFolder(path);
}
