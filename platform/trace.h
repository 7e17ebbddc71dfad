#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Transport of trace lines to a viewer that listens on a local datagram socket. When
// none listens, finding one fails cheaply and the program drops its lines. Sending
// never blocks: a line the viewer cannot take at once is lost.
//
// VARNLEY_TRACE chooses the sink at start-up (see ConfigureTrace); unset, lines go to
// a viewer's socket when one listens.
namespace platform {

// The abstract socket name a viewer binds by default.
inline constexpr std::string_view kTraceSocketName = "varnley-trace";

// A connection to a listening viewer.
class TraceViewer
{
public:
    // A viewer when one listens (or a test sink is installed), else null.
    static std::unique_ptr<TraceViewer> Find();

    ~TraceViewer();
    TraceViewer(const TraceViewer&) = delete;
    TraceViewer& operator=(const TraceViewer&) = delete;

    // Sends one datagram. False when the viewer has gone (the caller drops the
    // connection and looks again later); a viewer too busy to take it loses the line
    // but keeps the connection.
    bool Send(const char* data, size_t size);

private:
    enum class Kind
    {
        Socket,
        StandardError,
        File,
        TestSink,
    };
    TraceViewer(Kind kind, int descriptor);
    Kind kind_;
    int descriptor_;
};

// Chooses where lines go: "" the viewer's socket; "stderr" standard error and "file:<path>"
// the end of a file (both one line per trace, without the NUL); "off" nowhere;
// "socket:<name>" a viewer's socket of another name. Anything else counts as "".
void ConfigureTrace(std::string_view route);

// The socket name Find connects to; tests use names of their own.
void SetTraceSocketName(std::string_view name);

// Tests: a sink that stands in for a viewer and receives every datagram.
using TraceSink = std::function<void(std::string_view)>;
void SetTraceSink(TraceSink sink);

// The viewer's side: a bound socket that receives datagrams.
class TraceListener
{
public:
    // Binds the name; null when another listener holds it.
    static std::unique_ptr<TraceListener> Bind(std::string_view name = kTraceSocketName);

    ~TraceListener();
    TraceListener(const TraceListener&) = delete;
    TraceListener& operator=(const TraceListener&) = delete;

    int Descriptor() const { return socket_; }
    // One waiting datagram, without waiting; nothing when none waits.
    std::optional<std::string> Receive();

private:
    explicit TraceListener(int socket);
    int socket_;
};

} // namespace platform
