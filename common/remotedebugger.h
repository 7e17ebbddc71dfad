#pragma once

#include <cstdint>
#include <memory>

#include "common/fstring.h"

namespace platform {
class TraceViewer;
}

// The trace channel: collects text into a pending line and sends each completed line,
// behind the tag as 8 hex digits, to the trace viewer when one listens. Without a
// viewer lines are dropped; tracing never blocks and never reports a failure.
class RemoteDebugger
{
public:
    explicit RemoteDebugger(int32_t tag);
    ~RemoteDebugger();
    RemoteDebugger(const RemoteDebugger&) = delete;
    RemoteDebugger& operator=(const RemoteDebugger&) = delete;

    // A text ending with a newline completes the pending line and sends it.
    RemoteDebugger& TraceText(const char* text);
    RemoteDebugger& TraceInt(int value);
    RemoteDebugger& TraceLong(int32_t value);
    RemoteDebugger& TraceChar(char c);
    // Sends one line now (a null line as "<void>").
    void SendLine(const char* text);

    RemoteDebugger& operator<<(const char* text) { return TraceText(text); }
    RemoteDebugger& operator<<(int value) { return TraceInt(value); }
    RemoteDebugger& operator<<(long value) { return TraceLong(static_cast<int32_t>(value)); }
    RemoteDebugger& operator<<(char c) { return TraceChar(c); }

    // The text collected since the last completed line (null when empty).
    const char* PendingLine() const { return line.GetText(); }

private:
    int32_t tag;
    std::unique_ptr<platform::TraceViewer> viewer; // null while none has been found
    FString line;
};

// The program's one trace channel (null before the application makes it).
void SetTraceChannel(RemoteDebugger* channel);
RemoteDebugger* GetTraceChannel();

// One trace statement in the common form: a newline, the source file, its line,
// " medium general " and the message (which ends with its own newline).
void TraceStatement(const char* file, int sourceLine, const char* message);
