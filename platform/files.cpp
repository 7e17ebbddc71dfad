/*
 * Maps the program's Windows-1252 paths, with either separator and possibly the wrong letter case,
 * onto UTF-8 paths of a case-sensitive POSIX file system, and does the file work on those. Paths
 * come in through SystemPath, where an empty result means failure, and go back out through
 * ProgramFormOf, which is empty when a name cannot be held. Writes, copies, moves and deletions of
 * files first consult one process-wide fault hook. Replacing writes and copies fill a temporary
 * file beside the target and rename it last; the stale-file cleanup recognises leftovers by
 * parsing that same name format.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include "platform/encoding.h"

namespace platform {
namespace {

// Returned by reference so that the test setter can replace it; it is made on first use, so static
// initialisation order does not matter.
FileFaultHook& FaultHook()
{
    static FileFaultHook hook;
    return hook;
}

FileFault FaultAt(const std::string& systemPath)
{
    // An empty hook, the normal state, means no fault.
    return FaultHook() ? FaultHook()(systemPath) : FileFault::None;
}

// A change refused as a read-only place refuses it (any fault for callers that only
// make or remove names).
bool Refused(const std::string& systemPath, bool anyFault = false)
{
    const FileFault fault = FaultAt(systemPath);
    // By default a Full or Killed fault does not stop the change: a Full fault lets DeleteFile go
    // on but makes CopyFile fail, because CopyFile passes anyFault.
    return anyFault ? fault != FileFault::None : fault == FileFault::ReadOnly;
}

char Lower(char c)
{
    // Only ASCII letters fold, whatever the locale. Bytes from 0x80 up pass unchanged, so this
    // works on UTF-8 and Windows-1252 alike, but accented capitals and small letters stay
    // different.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool LessIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so that bytes from 0x80 up sort after ASCII even where char is
        // signed.
        const unsigned char x = static_cast<unsigned char>(Lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // same letters: a stable order by exact bytes
}

bool Exists(const std::string& systemPath)
{
    struct stat st;
    // lstat looks at the name itself, so a dangling link exists here although FileExists says no.
    // SystemPath then keeps its spelling, and MoveFile can move the link.
    return !systemPath.empty() && ::lstat(systemPath.c_str(), &st) == 0;
}

// Entry names of a folder (UTF-8), sorted ignoring case; "." and ".." left out.
std::vector<std::string> EntryNames(const std::string& folder)
{
    std::vector<std::string> names;
    // An empty folder is what SystemPath passes before the first component of a relative path. A
    // folder that cannot be opened gives the same empty list as one without entries.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir has no fixed order. Sorting makes SystemPath choose the same entry each time when
    // names differ only by case: of "README" and "Readme" it takes "README", whose bytes sort
    // first.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); });
    return names;
}

// Splits a program path into its folder part (program form) and its last component.
void SplitLast(std::string_view path, std::string& folder, std::string& name)
{
    // The separator stays with the folder: "a\b\*.bgm" gives "a\b\" and "*.bgm", while "a\" gives
    // an empty name.
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        folder.clear();
        name = std::string(path);
    } else {
        folder = std::string(path.substr(0, cut + 1));
        name = std::string(path.substr(cut + 1));
    }
}

bool IsRegularFile(const std::string& systemPath, struct stat& st)
{
    // stat follows links, so a link to a regular file passes. The caller may read st only after a
    // true result.
    return !systemPath.empty() && ::stat(systemPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Copies the bytes of an open source into an open target.
bool CopyBytes(int in, int out)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            // A signal can interrupt the call before any byte moves; that is a retry and not an
            // error.
            if (errno == EINTR)
                continue;
            return false;
        }
        ssize_t done = 0;
        // write may take fewer bytes than it was given, so the rest of the buffer is offered again
        // before the next read.
        while (done < got) {
            const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

// Copies into a target opened with the given flags; the target is removed when the
// copy fails after it was created.
bool CopyInto(const std::string& from, const std::string& to, int flags)
{
    struct stat st;
    // Pipes and devices are refused before the open, which could block on them or read without
    // end.
    if (!IsRegularFile(from, st) || to.empty())
        return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // The callers pass O_EXCL, so an existing target fails here and the unlink below can only
    // remove a file made by this call.
    const int out = ::open(to.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = CopyBytes(in, out);
    ::close(in);
    // The call stands left of "&& ok" here and in the close, so both run after a failed copy too:
    // the descriptor must be released, and either call can report a write error that came late.
    ok = (::fsync(out) == 0) && ok;
    ok = (::close(out) == 0) && ok;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

constexpr std::string_view kTemporaryMark = ".tmp";

// A temporary name beside the target, for writes that replace only when complete.
std::string TemporaryBeside(const std::string& target)
{
    static unsigned counter = 0;
    // The process id separates running programs and the counter separates calls: "save.dat" in
    // process 812 becomes "save.dat.tmp812-1". TemporaryOwner parses this form, so the two must
    // change together. Being in the target's folder keeps the later rename within one file system.
    return target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
           std::to_string(++counter);
}

bool AllDigits(std::string_view text)
{
    // Nine digits at most, so that atoi in TemporaryOwner cannot overflow an int.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in a name made by TemporaryBeside, or 0 for any other name.
pid_t TemporaryOwner(std::string_view name)
{
    // The last mark counts, because the target's own name may contain one: "a.tmp.tmp812-3" gives
    // 812. A name that starts with its only mark has no target before it and is rejected.
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0)
        return 0;
    const std::string_view tail = name.substr(mark + kTemporaryMark.size());
    const size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !AllDigits(tail.substr(0, dash)) ||
        !AllDigits(tail.substr(dash + 1)))
        return 0;
    return static_cast<pid_t>(std::atoi(std::string(tail.substr(0, dash)).c_str()));
}

// The file a path names once the symbolic links at its end are followed; a dangling
// link gives the file it would make.
std::string FollowLinks(std::string path)
{
    // The limit ends the walk when links form a circle; the path reached by then is returned.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        // Some file systems, /proc among them, report size 0 for a link, so the buffer then takes
        // the longest path length.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0)
            return path;
        target.resize(static_cast<size_t>(n));
        // A relative link target counts from the link's own folder: "/a/link" pointing to "b/c"
        // becomes "/a/b/c".
        if (target[0] != '/') {
            const size_t cut = path.rfind('/');
            target = (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + target;
        }
        path = target;
    }
    return path;
}

bool IsRoot(const std::string& systemPath)
{
    // Repeated slashes such as "//" also name the root.
    return !systemPath.empty() && systemPath.find_first_not_of('/') == std::string::npos;
}

} // namespace

std::string ShownPath(std::string_view path)
{
    std::string shown(path);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

bool IsAbsolutePath(std::string_view path)
{
    if (path.empty())
        return false;
    if (path[0] == '/')
        return true;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\')
        return true;
    // Any text with a colon in second place counts, "C:name" included. SystemPath has no
    // counterpart for such paths and returns empty.
    return path.size() >= 2 && path[1] == ':';
}

std::string SystemPath(std::string_view path)
{
    if (path.empty())
        return {};
    // Drive letters have no place in this file system; callers take the empty result as failure.
    if (path.size() >= 2 && path[1] == ':')
        return {};
    // Converted before the walk, because the names on disk that components are compared with are
    // UTF-8.
    std::string text = Cp1252ToUtf8(path);
    std::replace(text.begin(), text.end(), '\\', '/');

    // Walk the components; the first that does not exist as written is looked up.
    std::string result;
    size_t pos = 0;
    if (text[0] == '/') {
        result = "/";
        // Runs of leading separators collapse to one, so "\\server\x" becomes "/server/x".
        pos = text.find_first_not_of('/');
        if (pos == std::string::npos)
            return result;
    }
    bool lookingUp = true; // once a folder is missing, nothing below it can be found
    while (pos < text.size()) {
        size_t end = text.find('/', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string component = text.substr(pos, end - pos);
        pos = text.find_first_not_of('/', end);
        if (pos == std::string::npos)
            pos = text.size();
        if (component.empty())
            continue;
        // Remembers a separator after the last component. "Saves\" must stay "Saves/", since
        // WriteFileReplacing refuses a target that ends in a slash.
        const bool trailing = end < text.size() && pos == text.size();

        std::string candidate = result + component;
        // The spelling as given wins when it exists, so a folder is listed only after a miss. With
        // "data" on disk, "DATA\new.dat" becomes "data/new.dat".
        if (lookingUp && component != "." && component != ".." && !Exists(candidate)) {
            lookingUp = false;
            for (const std::string& name : EntryNames(result)) {
                if (EqualIgnoringCase(name, component)) {
                    candidate = result + name;
                    lookingUp = true;
                    break;
                }
            }
        }
        // A component without a match keeps its given spelling, so paths of files still to be
        // created come out too.
        result = candidate;
        if (pos < text.size() || trailing)
            result += '/';
    }
    return result;
}

std::string ProgramFormOf(std::string_view systemPath)
{
    const std::string text = Utf8ToCp1252(systemPath);
    // Characters the code page lacks turn into '?', and the text then no longer converts back to
    // the same bytes. Returning empty avoids handing out a path that names a different file.
    if (Cp1252ToUtf8(text) != systemPath)
        return {};
    return text;
}

std::string ProgramDirectory(const char* argv0)
{
    std::string exe;
    char buffer[PATH_MAX + 1];
    // The link names the running executable whatever the current directory or argv0. readlink adds
    // no terminating zero, so the length comes from its result.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n > 0)
        exe.assign(buffer, static_cast<size_t>(n));
    else if (argv0 != nullptr)
        exe = argv0;
    const size_t cut = exe.rfind('/');
    if (cut == std::string::npos)
        return CurrentDirectory();
    // A cut at 0 means the executable lies in the root, where the plain substring would be empty.
    return ProgramFormOf(cut == 0 ? std::string("/") : exe.substr(0, cut));
}

// The four parts joined in order give the input back: "C:\data\match.bgm" splits into "C:",
// "\data\", "match" and ".bgm".
PathParts SplitPath(std::string_view path)
{
    PathParts parts;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = std::string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    // The folder is taken off before the dot is searched, so a dot in a folder name such as
    // "v1.2\readme" does not start an extension.
    const size_t cut = path.find_last_of("\\/");
    if (cut != std::string_view::npos) {
        parts.directory = std::string(path.substr(0, cut + 1));
        path.remove_prefix(cut + 1);
    }
    const size_t dot = path.rfind('.');
    // A leading dot belongs to the name: ".profile" has no extension.
    if (dot != std::string_view::npos && dot != 0) {
        parts.extension = std::string(path.substr(dot));
        path = path.substr(0, dot);
    }
    parts.name = std::string(path);
    return parts;
}

std::string CurrentDirectory()
{
    // With a null buffer getcwd allocates the result itself, and free must release it. The answer
    // is also empty when Windows-1252 cannot hold the folder's path.
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? ProgramFormOf(cwd.get()) : std::string();
}

bool SetCurrentDirectory(std::string_view path)
{
    const std::string p = SystemPath(path);
    // The current directory belongs to the whole process, so this changes what relative paths mean
    // on every thread.
    return !p.empty() && ::chdir(p.c_str()) == 0;
}

bool FileExists(std::string_view path)
{
    struct stat st;
    const std::string p = SystemPath(path);
    // True for folders as well as files; a dangling link gives false because stat follows it.
    return !p.empty() && ::stat(p.c_str(), &st) == 0;
}

bool IsFolder(std::string_view path)
{
    struct stat st;
    const std::string p = SystemPath(path);
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsReadableFolder(std::string_view path)
{
    const std::string p = SystemPath(path);
    if (p.empty())
        return false;
    // Opening the folder asks the system itself, which also covers permissions that the mode bits
    // do not show.
    DIR* dir = ::opendir(p.c_str());
    if (dir == nullptr)
        return false;
    ::closedir(dir);
    return true;
}

int64_t FileSize(std::string_view path)
{
    struct stat st;
    // Missing files and folders give -1, which keeps them apart from an empty file's 0.
    if (!IsRegularFile(SystemPath(path), st))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

std::FILE* OpenFile(std::string_view path, const char* mode)
{
    const std::string p = SystemPath(path);
    if (p.empty() || mode == nullptr)
        return nullptr;
    // Any mode that can change the file meets the fault hook, and any fault refuses it; plain "rb"
    // is not asked about.
    if (std::strpbrk(mode, "wa+") != nullptr && Refused(p, true))
        return nullptr;
    return std::fopen(p.c_str(), mode);
}

bool ReadFile(std::string_view path, std::string& bytes)
{
    // Cleared first, so a failed open leaves no old content. After a read error the bytes read so
    // far remain, and only the result tells.
    bytes.clear();
    std::FILE* f = OpenFile(path, "rb");
    if (f == nullptr)
        return false;
    char buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 at the end and on an error alike; ferror tells them apart.
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

bool WriteFileReplacing(std::string_view path, std::string_view bytes, Durability durability)
{
    std::string target = SystemPath(path);
    if (target.empty() || target.back() == '/')
        return false;
    // Renaming over a link would replace the link itself with a plain file.
    target = FollowLinks(target);
    // The hook sees the path after links are followed, not the one the caller gave.
    const FileFault fault = FaultAt(target);
    if (fault == FileFault::ReadOnly) {
        errno = EACCES;
        return false;
    }
    const std::string temp = TemporaryBeside(target);
    const int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The replaced file keeps the permissions it had.
    struct stat old;
    // Set explicitly because the process umask cuts down the mode given to open. A new file has no
    // old mode to keep and stays with what the umask left.
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    // A full disk takes nothing; a kill stops half-way and leaves the temporary file.
    const size_t allowed = fault == FileFault::Full     ? 0
                           : fault == FileFault::Killed ? bytes.size() / 2
                                                        : bytes.size();
    bool ok = true;
    size_t done = 0;
    while (ok && done < allowed) {
        const ssize_t put = ::write(fd, bytes.data() + done, allowed - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as failure; otherwise the loop would never end.
        ok = put > 0;
        if (ok)
            done += static_cast<size_t>(put);
    }
    // Leaves before the rename and the unlink, as a killed process would: of 10 bytes, 5 lie in
    // the temporary file and the target is unchanged.
    if (fault == FileFault::Killed) {
        ::close(fd);
        return false;
    }
    // With a Full fault done stays 0, so any non-empty content fails here and the temporary file
    // is removed below.
    ok = ok && done == bytes.size();
    // The data must reach the disk before the rename does, or a crash could leave the new name on
    // incomplete content.
    if (durability == Durability::Synced)
        ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    // rename swaps the name in one step: a reader finds the whole old file or the whole new one.
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

// Names carrying this process's own id are deleted too, so this must not run while another thread
// is replacing a file in the folder.
int RemoveStaleTemporaryFiles(std::string_view folder)
{
    const std::string systemFolder = SystemPath(folder);
    if (systemFolder.empty())
        return 0;
    const std::string base = systemFolder.back() == '/' ? systemFolder : systemFolder + "/";
    int removed = 0;
    // The names are collected before the first deletion, so removing entries does not disturb the
    // directory read.
    for (const std::string& name : EntryNames(systemFolder)) {
        const pid_t owner = TemporaryOwner(name);
        if (owner <= 0)
            continue;
        // This process has no replacement under way here; another one still running may.
        if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH))
            continue;
        struct stat st;
        const std::string path = base + name;
        // lstat keeps links and folders that happen to have such a name from being removed.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !Refused(path) &&
            ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // "*.*" takes every name, also those without a dot, which the loop below would reject.
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Iterative wildcard match with one backtrack point.
    size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; star and mark remember where to resume if that
            // fails.
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // After a mismatch the latest star takes one more character and matching restarts
            // behind it. For "*.bgm" on "a.b.bgm", ".b" matches, "." against "g" fails, and the
            // star grows until it covers "a.b". Earlier stars need no second try.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    // "name.*" also matches a name without an extension, as on Windows.
    if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*')
        return true;
    return p == pattern.size();
}

std::vector<FolderEntry> ListFolder(std::string_view pattern)
{
    std::string folder, mask;
    SplitLast(pattern, folder, mask);
    // A path that ends in a separator lists the whole folder.
    if (mask.empty())
        mask = "*.*";
    std::vector<FolderEntry> entries;
    const std::string systemFolder = folder.empty() ? std::string("./") : SystemPath(folder);
    if (systemFolder.empty())
        return entries;
    DIR* dir = ::opendir(systemFolder.c_str());
    if (dir == nullptr)
        return entries;
    const std::string base = systemFolder.back() == '/' ? systemFolder : systemFolder + "/";
    while (const dirent* e = ::readdir(dir)) {
        FolderEntry entry;
        entry.name = ProgramFormOf(e->d_name);
        // Names that Windows-1252 cannot hold are left out, as the program would have no path to
        // open them with.
        if (entry.name.empty() || !MatchesPattern(entry.name, mask))
            continue;
        entry.isHidden = entry.name[0] == '.';
        struct stat st;
        // stat follows links. When it fails, as for a dangling link, the entry is still listed
        // with its initial size and folder flag.
        if (::stat((base + e->d_name).c_str(), &st) == 0) {
            entry.isFolder = S_ISDIR(st.st_mode);
            entry.size = entry.isFolder ? 0 : static_cast<int64_t>(st.st_size);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return LessIgnoringCase(a.name, b.name); });
    return entries;
}

bool CopyFile(std::string_view from, std::string_view to, bool replace)
{
    const std::string source = SystemPath(from);
    const std::string target = SystemPath(to);
    if (source.empty() || target.empty() || Refused(target, true))
        return false;
    // Exclusive creation checks and claims the target in one step, so a file that appears
    // meanwhile is not overwritten.
    if (!replace)
        return CopyInto(source, target, O_CREAT | O_EXCL);
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return false;
    // An existing target stays untouched until the copy beside it is complete.
    const std::string temp = TemporaryBeside(target);
    if (!CopyInto(source, temp, O_CREAT | O_EXCL))
        return false;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool MoveFile(std::string_view from, std::string_view to, bool replace)
{
    const std::string source = SystemPath(from);
    const std::string target = SystemPath(to);
    if (source.empty() || target.empty() || !Exists(source) || Refused(source) || Refused(target))
        return false;
    if (replace) {
        if (::rename(source.c_str(), target.c_str()) == 0)
            return true;
        // Only a move between file systems has another way to succeed; other errors are final.
        if (errno != EXDEV)
            return false;
        // Across file systems: a complete copy first, then the source goes.
        if (!CopyFile(from, to, true))
            return false;
        // If the source cannot be removed the result is false although the complete copy stays at
        // the target.
        return ::unlink(source.c_str()) == 0;
    }
    // The flag makes the existence check and the move a single step, which a separate test
    // beforehand could not.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These errors say that the kernel or file system does not support the flag, not that the
    // target exists.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        // No no-replace rename here: a hard link cannot replace either.
        if (::link(source.c_str(), target.c_str()) != 0)
            return false;
        ::unlink(source.c_str());
        return true;
    }
    if (errno != EXDEV)
        return false;
    if (!CopyInto(source, target, O_CREAT | O_EXCL))
        return false;
    return ::unlink(source.c_str()) == 0;
}

bool DeleteFile(std::string_view path)
{
    // unlink needs write permission on the folder and not on the file, which is why the file's
    // mode is tested separately below. lstat makes a link count as itself, so the link goes and
    // its target stays.
    const std::string p = SystemPath(path);
    struct stat st;
    if (p.empty() || ::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || Refused(p))
        return false;
    // Windows refuses to delete a read-only file.
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::unlink(p.c_str()) == 0;
}

bool MakeFolder(std::string_view path)
{
    const std::string p = SystemPath(path);
    // Makes one level only, and returns false when the folder already exists.
    return !p.empty() && !Refused(p, true) && ::mkdir(p.c_str(), 0777) == 0;
}

bool MakeFolders(std::string_view path)
{
    const std::string text(path);
    // Starts at 1 to step over a leading separator: "\a\b\c" tries "\a" and "\a\b" here and the
    // full path at the end.
    for (size_t cut = text.find_first_of("\\/", 1); cut != std::string::npos;
         cut = text.find_first_of("\\/", cut + 1)) {
        const std::string level = text.substr(0, cut);
        if (!IsFolder(level))
            MakeFolder(level);
    }
    // Failures on the way are not checked, since a missing level makes this last step fail. A full
    // path that already exists counts as success.
    return IsFolder(text) || MakeFolder(text);
}

bool IsWritableFolder(std::string_view path)
{
    const std::string p = SystemPath(path);
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || Refused(p))
        return false;
    // Making an entry in a folder takes both write and search permission.
    return ::access(p.c_str(), W_OK | X_OK) == 0;
}

std::string CanonicalPath(std::string_view path)
{
    const std::string p = SystemPath(path);
    if (p.empty())
        return {};
    // realpath resolves links and ".." but needs an existing path, so a missing one gives an empty
    // result.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(p.c_str(), nullptr), &std::free);
    return resolved ? ProgramFormOf(resolved.get()) : std::string();
}

bool IsWithinFolder(std::string_view path, std::string_view folder)
{
    // Both sides are resolved first, so links and ".." cannot make an outside path look like an
    // inside one. Either path missing gives false.
    const std::string inner = CanonicalPath(path);
    std::string outer = CanonicalPath(folder);
    if (inner.empty() || outer.empty())
        return false;
    if (inner == outer)
        return true;
    // Without the slash, "/data/saves2" would count as lying within "/data/saves". The root
    // already ends in one.
    if (outer.back() != '/')
        outer += '/';
    return inner.compare(0, outer.size(), outer) == 0;
}

std::string UserDataHome()
{
    std::string base;
    // Relative values are invalid by the desktop's own rules and are ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            // The user database stands in when HOME is unset or relative.
            const passwd* entry = ::getpwuid(::getuid());
            home = entry ? entry->pw_dir : nullptr;
        }
        if (home == nullptr)
            return {};
        base = std::string(home) + "/.local/share";
    }
    // Trailing slashes go, but a lone "/" stays because it is the root itself.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return ProgramFormOf(base);
}

void SetFileFaultHookForTest(FileFaultHook hook)
{
    // Setting an empty hook ends the simulated faults.
    FaultHook() = std::move(hook);
}

bool RemoveFolder(std::string_view path)
{
    const std::string p = SystemPath(path);
    // The root and the current directory are refused before the system is asked.
    if (p.empty() || IsRoot(p) || p == "." || p == "./")
        return false;
    // rmdir removes only an empty folder, so contents are never lost here.
    return ::rmdir(p.c_str()) == 0;
}

} // namespace platform
