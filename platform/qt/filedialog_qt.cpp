/*
 * Asks for one file name and returns it in the program's form, or nothing when the user cancels or
 * the choice is refused. An installed hook answers in place of the dialog; otherwise a Qt dialog
 * is built from the request, run modally, and its choice converted and checked. Both ways finish
 * with the default extension. The hook is the only state kept between calls.
 */
#include "platform/filedialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/qt/dialogparent_qt.h"

namespace platform {
namespace {

// Made on first use, so it can be set during static initialisation too. An empty hook means the
// real dialog runs.
FileDialogHook& Hook()
{
    static FileDialogHook hook;
    return hook;
}

// Changes A to Z only, whatever the locale; accented bytes stay as they are.
std::string Lowered(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Qt reads a filter's patterns from the last parentheses of its name; the
// description's own "(*.BGM)" serves when it names the same patterns.
QString QtNameFilter(const FileFilter& filter)
{
    std::string patterns;
    for (const std::string& p : filter.patterns)
        patterns += (patterns.empty() ? "" : " ") + p;
    std::string name = filter.description;
    const size_t open = name.rfind('(');
    // The comparison ignores case: "Music (*.BGM)" with the pattern "*.bgm" stays as it is, while
    // plain "Music" becomes "Music (*.bgm)". Several patterns are joined by spaces, so a
    // description listing them with semicolons gets a second list, and Qt reads that last one.
    const bool described = open != std::string::npos && !name.empty() && name.back() == ')' &&
                           Lowered(name.substr(open + 1, name.size() - open - 2)) == Lowered(patterns);
    if (!described)
        name += " (" + patterns + ")";
    return QString::fromStdString(Cp1252ToUtf8(name));
}

} // namespace

// Takes description and pattern list in turn, separated by bars: "Text|*.txt; *.doc|All|*.*" gives
// two filters, the first with two patterns. A closing bar adds nothing, a description without a
// partner is dropped, and so is a pair whose list holds no pattern.
std::vector<FileFilter> ParseFileFilter(std::string_view filter)
{
    std::vector<std::string_view> parts;
    while (!filter.empty()) {
        const size_t bar = filter.find('|');
        parts.push_back(filter.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        filter.remove_prefix(bar + 1);
    }
    std::vector<FileFilter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter f;
        f.description = std::string(parts[i]);
        std::string_view patterns = parts[i + 1];
        while (!patterns.empty()) {
            const size_t semi = patterns.find(';');
            std::string_view p = patterns.substr(0, semi);
            while (!p.empty() && p.front() == ' ')
                p.remove_prefix(1);
            while (!p.empty() && p.back() == ' ')
                p.remove_suffix(1);
            if (!p.empty())
                f.patterns.emplace_back(p);
            if (semi == std::string_view::npos)
                break;
            patterns.remove_prefix(semi + 1);
        }
        if (!f.patterns.empty())
            filters.push_back(std::move(f));
    }
    return filters;
}

std::string WithDefaultExtension(std::string_view path, std::string_view extension)
{
    std::string result(path);
    if (extension.empty() || result.empty())
        return result;
    // Only the last path component is searched for a dot: "songs.old/TUNE" with ".BGM" becomes
    // "songs.old/TUNE.bgm", while "TUNE.mid" is unchanged.
    const size_t slash = result.find_last_of("\\/");
    const std::string_view name =
        slash == std::string::npos ? std::string_view(result) : std::string_view(result).substr(slash + 1);
    if (name.empty() || name.find('.') != std::string_view::npos)
        return result;
    if (extension.front() == '.')
        extension.remove_prefix(1);
    return result + "." + Lowered(extension);
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request)
{
    if (Hook()) {
        // The hook's answer gets the default extension but skips the path conversion and folder
        // check below.
        auto answer = Hook()(request);
        if (answer)
            *answer = WithDefaultExtension(*answer, request.defaultExtension);
        return answer;
    }
    // Widgets need a QApplication; with none, or only a core application, the result is the same
    // as a cancel.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return std::nullopt;

    const bool open = request.kind == FileDialogKind::Open;
    std::string start =
        request.initialDirectory.empty() ? std::string() : SystemPath(request.initialDirectory);
    if (!start.empty() && !IsFolder(request.initialDirectory))
        start.clear();
    QFileDialog dialog(DialogParentOf(request.parent), QString::fromStdString(Cp1252ToUtf8(request.title)),
                       QString::fromStdString(start));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // With this flag off, name filters match in either case, so "*.bgm" also lists TUNE.BGM.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    QStringList names;
    for (const FileFilter& f : ParseFileFilter(request.filter))
        names << QtNameFilter(f);
    if (!names.isEmpty())
        dialog.setNameFilters(names);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(Cp1252ToUtf8(Lowered(request.defaultExtension))));
    dialog.setWindowModality(Qt::ApplicationModal);
    // The size must be settled first, since centring works from the current frame size.
    dialog.resize(dialog.sizeHint());
    CentreOnScreen(dialog);

    const int answer = RunModal(dialog);
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const std::string chosen = dialog.selectedFiles().front().toStdString();
    const std::string path = ProgramFormOf(chosen);
    if (path.empty()) {
        ShowMessageBox(request.parent, "This file name cannot be used:\n" + Utf8ToCp1252(chosen), "Warning",
                       MessageButtons::Ok, MessageIcon::Warning);
        return std::nullopt;
    }
    const std::string result = WithDefaultExtension(path, request.defaultExtension);
    const size_t slash = result.rfind('/');
    // Saving accepts a typed name, so its folder may not exist. For "/tune.bgm" the part before
    // the slash is empty, so the root is tested instead; a name without a slash is not checked.
    if (!open && slash != std::string::npos &&
        !IsFolder(slash == 0 ? std::string("/") : result.substr(0, slash))) {
        ShowMessageBox(request.parent, "This folder does not exist:\n" + result.substr(0, slash), "Warning",
                       MessageButtons::Ok, MessageIcon::Warning);
        return std::nullopt;
    }
    return result;
}

// Replaces the earlier hook; an empty one brings the real dialog back.
void SetFileDialogHook(FileDialogHook hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
