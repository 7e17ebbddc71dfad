/*
 * Checks the file dialog at two levels: the text helpers that split a filter and add an extension,
 * and RunFileDialog itself. RunFileDialog is answered either by an installed hook or by a real Qt
 * dialog. As the real one blocks, a timer that finds and operates it is queued before the call.
 * The hooks are global, so a test that installs one removes it again.
 */
#include "platform/filedialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include "platform/files.h"
#include "platform/messagebox.h"
#include "tests/platform/tempfolder.h"

namespace {

using platform::FileDialogKind;
using platform::FileDialogRequest;

TEST(ParseFileFilter, PairsOfDescriptionAndPatterns)
{
    // The text is read as pairs split at the bars, so the last piece, having no patterns, is
    // dropped. Several patterns are split at the semicolon and the space after it is trimmed;
    // their case is kept.
    const auto filters =
        platform::ParseFileFilter("Matches (*.bgm)|*.bgm|Games (*.bgg)|*.bgg; *.BGG2|Orphan");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Matches (*.bgm)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.bgm"}));
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.bgg", "*.BGG2"}));
    EXPECT_TRUE(platform::ParseFileFilter("").empty());
    // Empty pairs yield no filter, rather than one with an empty description.
    EXPECT_TRUE(platform::ParseFileFilter("|||").empty());
}

TEST(WithDefaultExtension, OnlyWhenTheNameHasNone)
{
    // The added extension is put in lower case, while the name and an extension already there stay
    // as they are. A dot in a folder name does not count, a path ending in a slash gets nothing,
    // and a leading dot in the extension is not doubled.
    const struct
    {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/s/match", "bgm", "/s/match.bgm"},
        {"/s/match.BGM", "bgm", "/s/match.BGM"},
        {"/s/match", "BGM", "/s/match.bgm"},
        {"/s/MATCH", "BGM", "/s/MATCH.bgm"},
        {"/s.d/match", "bgm", "/s.d/match.bgm"},
        {"C:\\s\\m", "brd", "C:\\s\\m.brd"},
        {"/s/match", "", "/s/match"},
        {"/s/", "bgm", "/s/"},
        {"m", ".htm", "m.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WithDefaultExtension(c.path, c.extension), c.expected) << c.path;
}

TEST(RunFileDialog, HookAnswerGetsTheDefaultExtension)
{
    FileDialogRequest seen;
    platform::SetFileDialogHook([&](const FileDialogRequest& r) {
        seen = r;
        return std::optional<std::string>("/saves/match");
    });
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = "Matches (*.BGM)|*.bgm|";
    request.defaultExtension = "bgm";
    request.initialDirectory = "SavedGames";
    // The hook stands in for the dialog only: its answer still gets the default extension.
    EXPECT_EQ(platform::RunFileDialog(request), "/saves/match.bgm");
    EXPECT_EQ(seen.initialDirectory, "SavedGames");

    // An empty answer means cancelled and must stay empty, with no extension added to it.
    platform::SetFileDialogHook([](const FileDialogRequest&) { return std::optional<std::string>(); });
    EXPECT_FALSE(platform::RunFileDialog(request).has_value());
    // Without this the later tests would get the hook instead of the real dialog.
    platform::SetFileDialogHook(nullptr);
}

// Types a name into the real dialog once it shows and accepts it.
void AcceptSoon(const QString& name, bool* done)
{
    // Queued before RunFileDialog blocks and run by the dialog's own loop, so the flag behind the
    // pointer must outlive that call.
    QTimer::singleShot(50, [name, done] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // This is the object name Qt gives the field in its own dialog; a native one would have no
        // such child.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        // accept is protected in QFileDialog, so it is invoked by name as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
        *done = true;
    });
}

TEST(RunFileDialog, RealDialogStartsInFolderAndKeepsCurrentDirectory)
{
    TempFolder dir;
    dir.Write("MATCH.BGM", "m");
    const std::string cwd = platform::CurrentDirectory();

    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    save.filter = "Matches (*.BGM)|*.bgm|";
    save.defaultExtension = "BGM"; // as the program asks for it: the file is named in lower case
    save.initialDirectory = dir.Path();
    bool done = false;
    AcceptSoon("new", &done);
    EXPECT_EQ(platform::RunFileDialog(save), dir.Path() + "/new.bgm");
    EXPECT_TRUE(done);

    // A copy of the save request, default extension included: the existing MATCH.BGM must come
    // back unchanged.
    FileDialogRequest open = save;
    open.kind = FileDialogKind::Open;
    done = false;
    AcceptSoon("MATCH.BGM", &done);
    EXPECT_EQ(platform::RunFileDialog(open), dir.Path() + "/MATCH.BGM");
    EXPECT_EQ(platform::CurrentDirectory(), cwd);
}

// The names the open dialog lists, once its folder has loaded; then it is cancelled.
void ListThenCancel(QStringList* names, int triesLeft = 100)
{
    // Qt reads the folder in the background, so the list may still be empty. It is looked at again
    // every 20 ms, up to 100 more times or about two seconds, and then cancelled with whatever is
    // there.
    QTimer::singleShot(20, [names, triesLeft] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QAbstractItemView*>("listView");
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel* model = view->model();
        // The model covers the whole file system, so rows are counted under the folder on view and
        // not at the top.
        const QModelIndex root = view->rootIndex();
        if (model->rowCount(root) == 0 && triesLeft > 0) {
            ListThenCancel(names, triesLeft - 1);
            return;
        }
        for (int i = 0; i < model->rowCount(root); ++i)
            *names << model->data(model->index(i, 0, root)).toString();
        dialog->reject();
    });
}

TEST(RunFileDialog, PatternsMatchIgnoringCaseAndCancelGivesNothing)
{
    TempFolder dir;
    dir.Write("MATCH.BGM", "m");
    dir.Write("b.bgm", "b");
    dir.Write("other.txt", "o");
    FileDialogRequest open;
    open.kind = FileDialogKind::Open;
    open.filter = "Matches (*.bgm)|*.bgm|";
    open.initialDirectory = dir.Path();
    QStringList names;
    ListThenCancel(&names);
    EXPECT_FALSE(platform::RunFileDialog(open).has_value());
    // Sorted here, so the test does not depend on the order in which the view lists files.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, (QStringList{"b.bgm", "MATCH.BGM"}));
}

TEST(RunFileDialog, SaveIntoMissingFolderIsRefusedWithMessage)
{
    TempFolder dir;
    std::vector<std::string> messages;
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
        messages.push_back(r.text);
        return platform::MessageAnswer::Ok;
    });
    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    save.defaultExtension = "bgm";
    save.initialDirectory = dir.Path();
    bool done = false;
    // Types a full path, which takes the place of the initial folder and leads to one that does
    // not exist.
    AcceptSoon(QString::fromStdString(dir.Path() + "/missing/match"), &done);
    EXPECT_FALSE(platform::RunFileDialog(save).has_value());
    // The hook refers to a local vector, so it is removed before an ASSERT could leave the test
    // early.
    platform::SetMessageBoxHook(nullptr);
    EXPECT_TRUE(done);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/missing"), std::string::npos);
}

} // namespace
