/*
 * Builds trace lines from small pieces and hands the finished ones to a viewer found at run time.
 * Pieces gather in line until a text ending in a newline arrives; SendLine then puts the tag in
 * front and sends the result with its NUL. TraceStatement reaches the registered channel through a
 * single static pointer and does nothing while that is null.
 */
#include "common/remotedebugger.h"

#include <cstring>
#include <string>

#include "platform/trace.h"

namespace {

RemoteDebugger*& Channel()
{
    static RemoteDebugger* channel = nullptr;
    return channel;
}

} // namespace

RemoteDebugger::RemoteDebugger(int32_t tagValue) : tag(tagValue), viewer(platform::TraceViewer::Find()) {}

RemoteDebugger::~RemoteDebugger()
{
    // Another channel may have been registered since, and that one must stay.
    if (Channel() == this)
        Channel() = nullptr;
}

RemoteDebugger& RemoteDebugger::TraceText(const char* text)
{
    if (text == nullptr || *text == '\0')
        return *this;
    const size_t length = std::strlen(text);
    if (text[length - 1] != '\n') {
        line.AppendText(text);
        return *this;
    }
    if (length == 1) {
        // A lone newline with nothing pending sends no empty line.
        if (line.GetText() != nullptr) {
            SendLine(line.GetText());
            line.Clear();
        }
        return *this;
    }
    // Without its newline, and one more directly before it.
    size_t keep = length - 1;
    // "abc\n\n" is sent as "abc".
    if (text[keep - 1] == '\n')
        --keep;
    line.AppendText(std::string(text, keep).c_str());
    SendLine(line.GetText());
    line.Clear();
    return *this;
}

RemoteDebugger& RemoteDebugger::TraceInt(int value)
{
    line.AppendInt(value);
    return *this;
}

RemoteDebugger& RemoteDebugger::TraceLong(int32_t value)
{
    line.AppendLong(value);
    return *this;
}

RemoteDebugger& RemoteDebugger::TraceChar(char c)
{
    line.AppendChar(c);
    return *this;
}

void RemoteDebugger::SendLine(const char* text)
{
    // A viewer started after the program is picked up here.
    if (!viewer)
        viewer = platform::TraceViewer::Find();
    if (!viewer)
        return;
    FString message;
    message.AppendHex32(static_cast<uint32_t>(tag));
    message.AppendChar(' ');
    message.AppendText(text);
    const char* bytes = message.GetText();
    // A viewer that has gone is dropped and looked for again at the next line.
    if (!viewer->Send(bytes, std::strlen(bytes) + 1))
        viewer.reset();
}

void SetTraceChannel(RemoteDebugger* channel)
{
    Channel() = channel;
}

RemoteDebugger* GetTraceChannel()
{
    return Channel();
}

// The leading newline first sends whatever was pending, so the statement starts on a line of its
// own.
void TraceStatement(const char* file, int sourceLine, const char* message)
{
    RemoteDebugger* channel = Channel();
    if (channel == nullptr)
        return;
    *channel << "\n" << file << " " << sourceLine << " medium general " << message;
}
