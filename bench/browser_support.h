#pragma once

// The browser view as the program shows it, for benchmarks: 640 by 480 on the screen,
// with a host that answers at once; and the toolkit's own rich-text engine given the
// same page, as the peer these benchmarks are measured against.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>

#include "app/htmlview.h"
#include "platform/application.h"

namespace bench {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

class BrowserHost : public HTMLViewHost
{
public:
    BrowserHost()
        : folder((std::filesystem::temp_directory_path() /
                  ("varnley_browser_bench_" + std::to_string(::getpid())))
                     .string())
    {
        std::filesystem::create_directories(folder);
    }
    ~BrowserHost() override
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::optional<std::string> ProgramDirectory() const override { return folder; }
    std::string TempDirectory() const override { return folder; }
    std::string PlayerName() const override { return "Bench"; }
    bool IsGameUnderway() const override { return false; }
    std::string CurrentChallengeName() const override { return ""; }
    std::string ChallengeBlockHtml() override { return ""; }
    LinkHost::CommandResult ExecuteCommand(const char*, const char*) override
    {
        return LinkHost::CommandResult::Done;
    }
    void Play() override {}
    void CmAbout() override {}
    void SetStatusText(const char*) override {}

    std::string folder;
};

// A shown browser view of the program's size.
struct Browser
{
    Browser()
    {
        view = std::make_unique<HTMLView>(nullptr, &host, nullptr, "index.htm", "index.htm");
        view->MoveWindow(0, 0, kViewWidth, kViewHeight);
        view->Create();
        view->Show();
        platform::Application::PumpWaitingMessages();
    }
    ~Browser() { view.reset(); }

    // The paint the window gets next: the layout when the page is new, and the rows shown.
    void Show()
    {
        view->Invalidate(true);
        view->UpdateWindow();
    }

    BrowserHost host;
    std::unique_ptr<HTMLView> view;
};

// The page in a QTextDocument as wide as the view's text, laid out whole.
inline double LayOutWithQt(QTextDocument& document, const std::string& page)
{
    document.setTextWidth(kViewWidth - 16 - 4);
    document.setHtml(QString::fromLatin1(page.data(), qsizetype(page.size())));
    return document.size().height();
}

// The document's first screen painted, as a window would show it.
inline void PaintWithQt(QTextDocument& document, QImage& screen)
{
    QPainter painter(&screen);
    painter.fillRect(screen.rect(), QColor(192, 192, 192));
    document.drawContents(&painter, QRectF(0, 0, kViewWidth, kViewHeight));
}

} // namespace bench
