/*
 * Moves text between the program's CP1252 strings and Qt's clipboard by way of UTF-8.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/encoding.h"

namespace platform {

bool SetClipboardText(std::string_view text)
{
    // The cast also turns away a plain QCoreApplication, which has no clipboard.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(QString::fromStdString(Cp1252ToUtf8(text)), QClipboard::Clipboard);
    return true;
}

std::optional<std::string> GetClipboardText()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return std::nullopt;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return std::nullopt;
    const QString text = clipboard->text(QClipboard::Clipboard);
    // A null string means there is no text to fetch; an empty one that is not null is returned as
    // empty text.
    if (text.isNull())
        return std::nullopt;
    return Utf8ToCp1252(text.toStdString());
}

} // namespace platform
