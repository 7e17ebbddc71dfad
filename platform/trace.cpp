#include "platform/trace.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// Sockets that are not sockets: the standard-error sink and the test sink.
constexpr int kStandardError = -2;
constexpr int kTestSink = -3;

enum class Route
{
    Socket,
    StandardError,
    Off,
};

struct TraceSettings
{
    Route route = Route::Socket;
    std::string name{kTraceSocketName};
    TraceSink sink;
};

TraceSettings& Settings()
{
    static TraceSettings settings = [] {
        TraceSettings s;
        if (const char* env = std::getenv("VARNLEY_TRACE")) {
            const std::string_view value = env;
            if (value == "stderr")
                s.route = Route::StandardError;
            else if (value == "off")
                s.route = Route::Off;
            else if (value.substr(0, 7) == "socket:" && value.size() > 7)
                s.name = std::string(value.substr(7));
        }
        return s;
    }();
    return settings;
}

// An address in the abstract namespace: no file, gone with its socket.
socklen_t AbstractAddress(std::string_view name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const size_t n = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), n);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

} // namespace

std::unique_ptr<TraceViewer> TraceViewer::Find()
{
    TraceSettings& s = Settings();
    if (s.sink)
        return std::unique_ptr<TraceViewer>(new TraceViewer(kTestSink));
    if (s.route == Route::Off)
        return nullptr;
    if (s.route == Route::StandardError)
        return std::unique_ptr<TraceViewer>(new TraceViewer(kStandardError));
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(s.name, address);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TraceViewer>(new TraceViewer(fd));
}

TraceViewer::TraceViewer(int socket) : socket_(socket) {}

TraceViewer::~TraceViewer()
{
    if (socket_ >= 0)
        ::close(socket_);
}

bool TraceViewer::Send(const char* data, size_t size)
{
    if (socket_ == kTestSink) {
        const TraceSink& sink = Settings().sink;
        if (!sink)
            return false;
        sink(std::string_view(data, size));
        return true;
    }
    if (socket_ == kStandardError) {
        std::string_view line(data, size);
        if (!line.empty() && line.back() == '\0')
            line.remove_suffix(1);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        return true;
    }
    if (::send(socket_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0)
        return true;
    // A full queue loses this line only; anything else means the viewer has gone.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == EMSGSIZE;
}

void SetTraceSocketName(std::string_view name)
{
    Settings().name = std::string(name);
}

void SetTraceSink(TraceSink sink)
{
    Settings().sink = std::move(sink);
}

std::unique_ptr<TraceListener> TraceListener::Bind(std::string_view name)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(name, address);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TraceListener>(new TraceListener(fd));
}

TraceListener::TraceListener(int socket) : socket_(socket) {}

TraceListener::~TraceListener()
{
    ::close(socket_);
}

std::optional<std::string> TraceListener::Receive()
{
    std::string buffer(64 * 1024, '\0');
    const ssize_t got = ::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got < 0)
        return std::nullopt;
    buffer.resize(static_cast<size_t>(got));
    return buffer;
}

} // namespace platform
