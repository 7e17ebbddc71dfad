/*
 * Tests how RemoteDebugger gathers pieces of text into lines and sends a finished line as one
 * datagram, with the tag in hexadecimal in front and a NUL behind. Text without a newline stays
 * pending in the object and is not sent. The Traced tests catch the datagrams in a sink inside the
 * process, while the TracedOverSocket tests use a TraceListener to cover a viewer that is absent,
 * arrives late or goes away.
 */
#include "common/remotedebugger.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "platform/trace.h"

namespace {

// Shows up as the eight digits 00400000 in front of the expected lines; a tag of -1 gives
// FFFFFFFF.
constexpr int32_t kTag = 0x00400000;

// A test sink stands in for the viewer and records each datagram.
class Traced : public testing::Test
{
protected:
    void SetUp() override
    {
        // The sink holds a pointer to this fixture, so TearDown has to take it out before the
        // fixture is destroyed.
        platform::SetTraceSink([this](std::string_view data) { sent.emplace_back(data); });
    }
    void TearDown() override { platform::SetTraceSink(nullptr); }
    // The datagrams as texts, checked to carry their terminating NUL.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const std::string& d : sent) {
            // An ASSERT cannot be used in a function that returns a value. For an empty datagram
            // the length below wraps round to the largest size, and substr then gives an empty
            // text.
            EXPECT_TRUE(!d.empty() && d.back() == '\0');
            lines.push_back(d.substr(0, d.size() - 1));
        }
        return lines;
    }
    std::vector<std::string> sent;
};

TEST_F(Traced, LinesCompleteAtNewlines)
{
    const struct
    {
        const char* name;
        std::vector<const char*> texts;
        std::vector<std::string> expected;
    } cases[] = {
        {"joined", {"abc", "def\n"}, {"00400000 abcdef"}},
        {"two newlines send once", {"x\n\n"}, {"00400000 x"}},
        {"lone newline after a line", {"a\n", "\n"}, {"00400000 a"}},
        {"two newlines on nothing", {"\n\n"}, {"00400000 <null>"}},
        {"null and empty do nothing", {nullptr, "", "q\n"}, {"00400000 q"}},
        {"three newlines keep one", {"m\n\n\n"}, {"00400000 m\n"}},
        {"newline flushes pending", {"half", "\n", "next\n"}, {"00400000 half", "00400000 next"}},
    };
    for (const auto& c : cases) {
        // The cases share the fixture's list, so the datagrams of the previous case have to go
        // first.
        sent.clear();
        RemoteDebugger trace(kTag);
        for (const char* t : c.texts)
            trace.TraceText(t);
        EXPECT_EQ(Lines(), c.expected) << c.name;
        EXPECT_EQ(trace.PendingLine(), nullptr) << c.name;
    }
}

TEST_F(Traced, NumbersCharactersAndStatements)
{
    RemoteDebugger trace(kTag);
    trace << "n=" << 626 << ' ' << -5L << "\n";
    // A null passed to SendLine is sent as <void>, whereas a null passed to TraceText does
    // nothing.
    trace.SendLine(nullptr);
    SetTraceChannel(&trace);
    TraceStatement("gamebase.cpp", 626, "ColdStart():\n");
    // The channel points to the local trace, so it is cleared before that object goes out of
    // scope.
    SetTraceChannel(nullptr);
    RemoteDebugger negative(-1);
    negative << "neg\n";
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "00400000 n=626 -5", "00400000 <void>",
                           "00400000 gamebase.cpp 626 medium general ColdStart():", "FFFFFFFF neg"}));
}

TEST_F(Traced, NothingIsSentOnDestruction)
{
    {
        RemoteDebugger trace(kTag);
        trace << "never completed";
        EXPECT_STREQ(trace.PendingLine(), "never completed");
    }
    // The unfinished text is dropped with its object, not flushed.
    EXPECT_TRUE(sent.empty());
    TraceStatement("x.cpp", 1, "no channel\n");
    EXPECT_TRUE(sent.empty());
}

// Over a real socket of the test's own name.
class TracedOverSocket : public testing::Test
{
protected:
    void SetUp() override
    {
        name = "varnley-rd-test-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
        // Set before a test creates its RemoteDebugger, so that its lines cannot reach a viewer
        // listening under the default name.
        platform::SetTraceSocketName(name);
    }
    void TearDown() override { platform::SetTraceSocketName(platform::kTraceSocketName); }
    std::string name;
};

TEST_F(TracedOverSocket, WithoutViewerOnlyThePendingLineChanges)
{
    RemoteDebugger trace(kTag);
    trace << "abc";
    EXPECT_STREQ(trace.PendingLine(), "abc");
    trace << "\n";
    EXPECT_EQ(trace.PendingLine(), nullptr);
}

TEST_F(TracedOverSocket, ViewerIsFoundLaterAndAgainAfterItLeft)
{
    RemoteDebugger trace(kTag); // no viewer yet
    trace << "lost\n";
    auto listener = platform::TraceListener::Bind(name);
    ASSERT_NE(listener, nullptr);
    trace << "first\n";
    // The 14 visible characters plus the terminating NUL make 15; the explicit length takes the
    // NUL from the literal into the expected string.
    EXPECT_EQ(listener->Receive(), std::string("00400000 first", 15));
    // Nothing more is waiting: "lost", written before the listener existed, was not kept for
    // later.
    EXPECT_FALSE(listener->Receive().has_value());

    // The listener has to be gone while "gone" is written, and the name is bound again only
    // afterwards. The line that arrives next is "back".
    listener.reset();
    trace << "gone\n"; // the send fails and the viewer is dropped
    listener = platform::TraceListener::Bind(name);
    ASSERT_NE(listener, nullptr);
    trace << "back\n";
    EXPECT_EQ(listener->Receive(), std::string("00400000 back", 14));
}

} // namespace
