/*
 * Checks web and mail addresses and hands them, or local files, to the desktop to open. An address
 * is first normalised into a fully encoded URL or refused, and what is refused reaches neither
 * hook nor desktop. An installed hook replaces the desktop for addresses and files alike.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include "platform/encoding.h"
#include "platform/files.h"

namespace platform {
namespace {

OpenUrlHook& Hook()
{
    static OpenUrlHook hook;
    return hook;
}

// The prefix must be given in lower case: the text's letters A to Z are folded, the prefix is
// compared as it stands.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The query of a mail address keeps only the fields of a message: a handler told to
// attach a file ("attach", "attachment" and the like) would send it out.
QString MailQuery(const QString& query)
{
    static const QStringList kept = {"to", "cc", "bcc", "subject", "body", "in-reply-to"};
    QStringList fields;
    // Names are compared decoded and in lower case, but a kept field stays encoded:
    // "Subject=Hi%20you&attach=x" becomes "Subject=Hi%20you".
    for (const QString& field : query.split('&', Qt::SkipEmptyParts)) {
        const QString name = QUrl::fromPercentEncoding(field.section('=', 0, 0).toUtf8()).trimmed().toLower();
        if (kept.contains(name))
            fields.push_back(field);
    }
    return fields.join('&');
}

} // namespace

std::optional<std::string> WebAddressUrl(std::string_view address)
{
    if (address.empty())
        return std::nullopt;
    for (const char c : address) {
        const unsigned char u = static_cast<unsigned char>(c);
        // In code page 1252, 0xA0 is the no-break space and the other five high values have no
        // character.
        if (u <= 0x20 || u == 0x7F || u == 0xA0 || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 ||
            u == 0x9D)
            return std::nullopt; // blanks and control characters never reach the desktop
    }
    std::string text(address);
    // An address typed without a scheme would fail the scheme test below.
    if (StartsWithIgnoringCase(text, "www.") || StartsWithIgnoringCase(text, "www2."))
        text = "http://" + text;
    QUrl url(QString::fromStdString(Cp1252ToUtf8(text)), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https") {
        if (url.host().isEmpty())
            return std::nullopt;
    } else if (scheme == "mailto") {
        if (url.hasQuery()) {
            const QString query = MailQuery(url.query(QUrl::FullyEncoded));
            // A null query removes the question mark as well; an empty one would leave it.
            if (query.isEmpty())
                url.setQuery(QString());
            else
                url.setQuery(query, QUrl::StrictMode);
        }
    } else {
        return std::nullopt;
    }
    return url.toString(QUrl::FullyEncoded).toStdString();
}

bool OpenWebAddress(std::string_view address)
{
    const auto url = WebAddressUrl(address);
    if (!url)
        return false;
    if (Hook())
        return Hook()(*url);
    // The text is already encoded, so strict parsing takes it without further repair.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(*url), QUrl::StrictMode));
}

bool OpenLocalFile(std::string_view path)
{
    // A negative size refuses the path before the hook is asked.
    if (platform::FileSize(path) < 0)
        return false;
    const std::string systemPath = SystemPath(path);
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(systemPath));
    if (Hook())
        return Hook()(url.toString(QUrl::FullyEncoded).toStdString());
    return QDesktopServices::openUrl(url);
}

void SetOpenUrlHook(OpenUrlHook hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
