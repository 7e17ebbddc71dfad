/*
 * Opens web and mail addresses on the desktop. WebAddressUrl checks the Windows-1252 text and
 * normalises it to an encoded URL, or returns nothing. OpenWebAddress passes an accepted URL to
 * the hook if one is set, otherwise to QDesktopServices.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/encoding.h"

namespace platform {
namespace {

OpenUrlHook& Hook()
{
    static OpenUrlHook hook;
    return hook;
}

// The prefix must be in lower case, since only the text is folded.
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

} // namespace

std::optional<std::string> WebAddressUrl(std::string_view address)
{
    if (address.empty())
        return std::nullopt;
    for (const char c : address) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Besides blanks and controls this covers 0xA0, the no-break space, and the five bytes to
        // which Windows-1252 assigns no character.
        if (u <= 0x20 || u == 0x7F || u == 0xA0 || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 ||
            u == 0x9D)
            return std::nullopt; // blanks and control characters never reach the desktop
    }
    std::string text(address);
    if (StartsWithIgnoringCase(text, "www.") || StartsWithIgnoringCase(text, "www2."))
        text = "http://" + text;
    const QUrl url(QString::fromStdString(Cp1252ToUtf8(text)), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // Other schemes, such as "file", are refused. A mail address has no host, so the host is
    // checked for web schemes only.
    if (scheme == "http" || scheme == "https") {
        if (url.host().isEmpty())
            return std::nullopt;
    } else if (scheme != "mailto") {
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
    // Strict parsing fits here because WebAddressUrl has already encoded the text fully.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(*url), QUrl::StrictMode));
}

void SetOpenUrlHook(OpenUrlHook hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
