#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Files and folders as the program names them: '\' and '/' both separate, names are
// Windows-1252, and a name not found as written is looked up ignoring ASCII case,
// folder by folder. Paths handed back to the program use '/'.
namespace platform {

// The file-system form of a program path: separators become '/', the text becomes
// UTF-8, and every component that does not exist as written is matched ignoring case
// against its folder (first match in name order). Components that match nothing keep
// the program's spelling. A drive-letter path cannot name a Linux file: the result is
// empty, and every operation on it fails.
std::string SystemPath(std::string_view path);

// The program form (Windows-1252, '/') of a file-system path; empty when the name
// cannot be written in Windows-1252.
std::string ProgramFormOf(std::string_view systemPath);

// A path as the user reads it: this system's separator throughout.
std::string ShownPath(std::string_view path);

// True for "/x", "\\x" and "C:x": the design's tests for an absolute path.
bool IsAbsolutePath(std::string_view path);

// The folder of the executable, in program form, without a trailing '/'. When the
// system cannot tell, the folder of argv0 if it holds a '/', else the current directory.
std::string ProgramDirectory(const char* argv0 = nullptr);
// The current directory, in program form.
std::string CurrentDirectory();
bool SetCurrentDirectory(std::string_view path);

// A path split as the design's file-name object splits it: "C:" or "", the folder
// with its closing separator, the name without extension, and the extension with its dot.
struct PathParts
{
    std::string drive;
    std::string directory;
    std::string name;
    std::string extension;
};
PathParts SplitPath(std::string_view path);

bool FileExists(std::string_view path); // a file or a folder
bool IsFolder(std::string_view path);
bool IsReadableFolder(std::string_view path);
// Length of a regular file; -1 when there is none.
int64_t FileSize(std::string_view path);

// fopen on the mapped path.
std::FILE* OpenFile(std::string_view path, const char* mode);
// Reads a whole file; false when it cannot be opened or read.
bool ReadFile(std::string_view path, std::string& bytes);
// Whether a replaced file must be on the disk before the call returns. A file the
// program writes afresh whenever it needs it (a generated page) need not wait for that.
enum class Durability
{
    Synced,
    Unsynced,
};
// Replaces a file only once the new content is completely written: a temporary file
// in the same folder, flushed (when synced), then renamed over the target. False on any
// failure, and the old file is left as it was. A symbolic link stays a link: the file it
// points to is replaced, with the temporary file beside that file.
bool WriteFileReplacing(std::string_view path, std::string_view bytes,
                        Durability durability = Durability::Synced);
// Removes what interrupted replacements left in the folder: files named
// "<name>.tmp<pid>-<n>" whose process no longer runs (or is this one, which leaves none
// behind). Files of a process still running are kept. Returns how many went.
int RemoveStaleTemporaryFiles(std::string_view folder);

struct FolderEntry
{
    std::string name; // Windows-1252
    bool isFolder = false;
    bool isHidden = false; // the name begins with '.'
    int64_t size = 0;
};

// Entries of a folder that match a Windows-style pattern ("folder\*.bgm"): '*' and
// '?' wildcards, ASCII case ignored, "*.*" matches everything ("." and ".." included).
// Sorted by name ignoring case. Names that cannot be written in Windows-1252 are left out.
std::vector<FolderEntry> ListFolder(std::string_view pattern);
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Copies a file; without replace it fails when the target exists. With replace the
// old target survives a failed copy.
bool CopyFile(std::string_view from, std::string_view to, bool replace);
// Moves (renames) a file or folder; without replace it fails when the target exists,
// and never replaces it, even when the target appears during the move.
bool MoveFile(std::string_view from, std::string_view to, bool replace);
// Deletes a file; refuses folders and files without write permission.
bool DeleteFile(std::string_view path);
// Makes one folder level.
bool MakeFolder(std::string_view path);
// Makes every missing level; true when the folder exists afterwards.
bool MakeFolders(std::string_view path);
// An existing folder in which files can be made.
bool IsWritableFolder(std::string_view path);
// The path with every symbolic link, "." and ".." resolved, in program form; empty
// when it does not exist.
std::string CanonicalPath(std::string_view path);
// The path is the folder itself or lies anywhere below it, both resolved.
bool IsWithinFolder(std::string_view path, std::string_view folder);
// The user's data home (XDG_DATA_HOME when absolute, else ~/.local/share), in program
// form without a trailing '/'; empty when there is none.
std::string UserDataHome();
// Removes an empty folder; refuses an empty path and the root.
bool RemoveFolder(std::string_view path);

// Tests: the failures of a file system. The hook is asked with the system path of every
// file or folder about to be made, replaced, moved or deleted (and of a folder whose
// writability is asked), and answers what happens: a read-only place refuses the
// change, a full one takes no bytes, and a kill stops a replacement half-way, leaving
// its temporary file. Null restores the file system.
enum class FileFault
{
    None,
    ReadOnly,
    Full,
    Killed,
};
using FileFaultHook = std::function<FileFault(const std::string& systemPath)>;
void SetFileFaultHookForTest(FileFaultHook hook);

} // namespace platform
