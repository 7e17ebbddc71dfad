/*
 * Shows a modal notice or question and turns the user's choice into an answer value. An installed
 * hook takes the request first and its answer is final; without one a Qt message box is built, run
 * and read back. The texts arrive in code page 1252 and are converted for Qt alone, so the hook
 * gets them as passed.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/encoding.h"
#include "platform/qt/dialogparent_qt.h"

namespace platform {
namespace {

MessageBoxHook& Hook()
{
    // Made on first use, so a static initialiser in another file may already set a hook.
    static MessageBoxHook hook;
    return hook;
}

// The answer when nothing was chosen. It matches the Escape button of each set below: Cancel for
// OkCancel, No for YesNo, Ok where that is the one button.
MessageAnswer ClosingAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    }
    return MessageAnswer::Cancel;
}

QMessageBox::Icon QtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer ShowMessageBox(const Window* parent, std::string_view text, std::string_view caption,
                             MessageButtons buttons, MessageIcon icon)
{
    if (Hook()) {
        MessageBoxRequest request;
        request.text = std::string(text);
        request.caption = std::string(caption);
        request.buttons = buttons;
        request.icon = icon;
        request.parent = parent;
        return Hook()(request);
    }
    // A QMessageBox needs a QApplication; with a mere QCoreApplication, or none, the closing
    // answer is given at once.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return ClosingAnswer(buttons);

    QMessageBox box(QtIcon(icon), QString::fromStdString(Cp1252ToUtf8(caption)),
                    QString::fromStdString(Cp1252ToUtf8(text)), QMessageBox::NoButton,
                    DialogParentOf(parent));
    box.setTextFormat(Qt::PlainText); // the text is shown as it stands, never as markup
    box.setWindowModality(Qt::ApplicationModal);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    RunModal(box);
    // With no clicked button Qt gives NoButton here, and the default case answers.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return ClosingAnswer(buttons);
    }
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    // An empty hook brings the Qt box back.
    Hook() = std::move(hook);
}

} // namespace platform
