/*
 * Carries trace lines to a datagram socket, standard error, a file or a test sink, and provides
 * the listening end of the socket. One shared settings object decides what Find builds; a viewer
 * then keeps its kind and descriptor, so a new route or name matters only from the next Find. The
 * settings have no lock, so changing them must not overlap their use on another thread.
 */
#include "platform/trace.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

enum class Route
{
    Socket,
    StandardError,
    File,
    Off,
};

struct TraceSettings
{
    Route route = Route::Socket;
    std::string name{kTraceSocketName};
    std::string file;
    TraceSink sink;
};

// Resets route, name and file first, so an unknown value or a bare "file:" ends up at the default
// socket. The sink is left alone, but a name given through SetTraceSocketName is lost.
void Apply(TraceSettings& s, std::string_view value)
{
    s.route = Route::Socket;
    s.name = std::string(kTraceSocketName);
    s.file.clear();
    if (value == "stderr") {
        s.route = Route::StandardError;
    } else if (value == "off") {
        s.route = Route::Off;
    } else if (value.substr(0, 5) == "file:" && value.size() > 5) {
        s.route = Route::File;
        s.file = std::string(value.substr(5));
    } else if (value.substr(0, 7) == "socket:" && value.size() > 7) {
        s.name = std::string(value.substr(7));
    }
}

TraceSettings& Settings()
{
    // The environment is read once, at first use; a ConfigureTrace call that comes first still
    // triggers it and then overrides the result.
    static TraceSettings settings = [] {
        TraceSettings s;
        if (const char* env = std::getenv("VARNLEY_TRACE"))
            Apply(s, env);
        return s;
    }();
    return settings;
}

// Writes a whole line or nothing, never waiting.
bool WriteLine(int fd, std::string_view data)
{
    if (!data.empty() && data.back() == '\0')
        data.remove_suffix(1);
    std::string line(data);
    line += '\n';
    // Text and newline go out in one call, so no other writer's output can land between two
    // separate writes.
    const ssize_t put = ::write(fd, line.data(), line.size());
    return put >= 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// An address in the abstract namespace: no file, gone with its socket.
socklen_t AbstractAddress(std::string_view name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The first byte of sun_path stays zero, which marks the name as abstract; longer names are
    // cut to the space after it.
    const size_t n = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), n);
    // The length must be exact, because every byte it covers belongs to an abstract name, zeros
    // included. "varnley-trace" gives 2 + 1 + 13 = 16 on Linux.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

} // namespace

std::unique_ptr<TraceViewer> TraceViewer::Find()
{
    TraceSettings& s = Settings();
    // A sink takes precedence over every route, even "off".
    if (s.sink)
        return std::unique_ptr<TraceViewer>(new TraceViewer(Kind::TestSink, -1));
    switch (s.route) {
    case Route::Off:
        return nullptr;
    case Route::StandardError:
        return std::unique_ptr<TraceViewer>(new TraceViewer(Kind::StandardError, STDERR_FILENO));
    case Route::File: {
        // O_NONBLOCK also keeps the open from waiting when the path is a FIFO without a reader.
        const int fd = ::open(s.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0)
            return nullptr;
        return std::unique_ptr<TraceViewer>(new TraceViewer(Kind::File, fd));
    }
    case Route::Socket:
        break;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(s.name, address);
    // Connecting doubles as the test for a viewer: it fails at once when no socket is bound to the
    // name.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TraceViewer>(new TraceViewer(Kind::Socket, fd));
}

TraceViewer::TraceViewer(Kind kind, int descriptor) : kind_(kind), descriptor_(descriptor) {}

TraceViewer::~TraceViewer()
{
    // Standard error belongs to the process and a test sink has no descriptor, so neither is
    // closed.
    if (kind_ == Kind::Socket || kind_ == Kind::File)
        ::close(descriptor_);
}

bool TraceViewer::Send(const char* data, size_t size)
{
    switch (kind_) {
    case Kind::TestSink: {
        // Looked up on each send, so removing the sink makes existing viewers report that they are
        // gone.
        const TraceSink& sink = Settings().sink;
        if (!sink)
            return false;
        sink(std::string_view(data, size));
        return true;
    }
    case Kind::StandardError:
    case Kind::File:
        return WriteLine(descriptor_, std::string_view(data, size));
    case Kind::Socket:
        break;
    }
    // The data goes out unchanged, including a trailing NUL; MSG_NOSIGNAL turns a vanished peer
    // into an error instead of a SIGPIPE.
    if (::send(descriptor_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0)
        return true;
    // A full queue loses this line only; anything else means the viewer has gone.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == EMSGSIZE;
}

void ConfigureTrace(std::string_view route)
{
    Apply(Settings(), route);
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
    // A datagram longer than 64 KiB is cut to the buffer and its remainder discarded.
    std::string buffer(64 * 1024, '\0');
    const ssize_t got = ::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    // Any receive error counts as nothing waiting, while an empty datagram returns an empty
    // string.
    if (got < 0)
        return std::nullopt;
    buffer.resize(static_cast<size_t>(got));
    return buffer;
}

} // namespace platform
