// Shows the program's trace lines as they arrive. "--print" writes them to standard
// output instead of a window, for use over a terminal.

#include <cstdio>
#include <cstring>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/encoding.h"
#include "platform/trace.h"

namespace {

// A datagram is the line and its terminating NUL.
std::string LineOf(std::string data)
{
    // back() needs a non-empty string; just one trailing NUL is removed.
    if (!data.empty() && data.back() == '\0')
        data.pop_back();
    // Both the terminal output and QString::fromUtf8 take the result as UTF-8.
    return platform::Cp1252ToUtf8(data);
}

int Print(platform::TraceListener& listener, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QSocketNotifier notifier(listener.Descriptor(), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        // One activation may stand for several waiting datagrams, so this drains them until
        // Receive returns nothing.
        while (auto data = listener.Receive()) {
            std::printf("%s\n", LineOf(*data).c_str());
            // Output to a pipe is normally buffered in blocks; flushing makes each line appear at
            // once.
            std::fflush(stdout);
        }
    });
    return app.exec();
}

// The window owns the layout and, once added, both widgets, so they need no delete.
int Show(platform::TraceListener& listener, int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Remote Debugger - ");
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QPlainTextEdit;
    text->setReadOnly(true);
    // Beyond this many lines the oldest are dropped, which bounds memory in a long session.
    text->setMaximumBlockCount(100000);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* clear = new QPushButton("Clear");
    layout->addWidget(text);
    layout->addWidget(clear);
    QObject::connect(clear, &QPushButton::clicked, text, &QPlainTextEdit::clear);

    // Declared after the window, so it is destroyed first and cannot fire into a deleted text
    // widget.
    QSocketNotifier notifier(listener.Descriptor(), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        while (auto data = listener.Receive())
            text->appendPlainText(QString::fromUtf8(LineOf(*data)));
    });
    window.resize(800, 500);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    bool print = false;
    std::string name(platform::kTraceSocketName);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--print") == 0)
            print = true;
        else if (std::strcmp(argv[i], "--socket") == 0 && i + 1 < argc)
            name = argv[++i];
    }
    auto listener = platform::TraceListener::Bind(name);
    if (!listener) {
        std::fprintf(stderr, "traceviewer: another viewer already listens on \"%s\"\n", name.c_str());
        return 1;
    }
    // The listener stays owned here, so its descriptor outlives the notifier in either function.
    return print ? Print(*listener, argc, argv) : Show(*listener, argc, argv);
}
