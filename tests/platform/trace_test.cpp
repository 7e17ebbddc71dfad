/*
 * Checks how trace lines travel from a TraceViewer, the sending end, to a TraceListener bound to
 * the same socket name, or to a sink or file set in its place. Find gives null when nothing takes
 * the lines. The socket name, the sink and the route are settings of the whole process, so each
 * test that changes one puts it back.
 */
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "tests/platform/tempfolder.h"

namespace {

using platform::TraceListener;
using platform::TraceViewer;

// Every test talks on a socket name of its own, away from a developer's viewer.
class Trace : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side apart, and the test's name keeps
        // tests within one program apart.
        name = "varnley-trace-test-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
        platform::SetTraceSocketName(name);
    }
    void TearDown() override { platform::SetTraceSocketName(platform::kTraceSocketName); }
    std::string name;
};

TEST_F(Trace, WithoutListenerNothingIsFound)
{
    EXPECT_EQ(TraceViewer::Find(), nullptr);
}

TEST_F(Trace, LineArrivesWithItsTerminator)
{
    auto listener = TraceListener::Bind(name);
    ASSERT_NE(listener, nullptr);
    auto viewer = TraceViewer::Find();
    ASSERT_NE(viewer, nullptr);
    const char line[] = "00400000 app.cpp 12 medium general hello";
    // sizeof counts the closing zero byte, and the listener must get that byte too, as the
    // comparison with a string of the same length shows.
    ASSERT_TRUE(viewer->Send(line, sizeof line));
    const auto got = listener->Receive();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::string(line, sizeof line));
    // With the one line taken, Receive comes back empty instead of waiting.
    EXPECT_FALSE(listener->Receive().has_value());
}

TEST_F(Trace, ViewerThatLeftIsReportedAndNotFoundAgain)
{
    auto listener = TraceListener::Bind(name);
    ASSERT_NE(listener, nullptr);
    auto viewer = TraceViewer::Find();
    ASSERT_NE(viewer, nullptr);
    // The viewer object outlives the listener, so the next Send is the one that finds the other
    // end gone.
    listener.reset();
    EXPECT_FALSE(viewer->Send("x", 2));
    EXPECT_EQ(TraceViewer::Find(), nullptr);
    // A new viewer under the same name is found by a new look-up.
    listener = TraceListener::Bind(name);
    ASSERT_NE(listener, nullptr);
    EXPECT_NE(TraceViewer::Find(), nullptr);
}

TEST_F(Trace, ViewerThatDoesNotReadNeverBlocksTheSender)
{
    auto listener = TraceListener::Bind(name);
    ASSERT_NE(listener, nullptr);
    auto viewer = TraceViewer::Find();
    ASSERT_NE(viewer, nullptr);
    const std::string line(900, 'x');
    // 5000 sends of 901 bytes are about 4.5 MB with nobody reading. Send must still report success
    // for each, since a dropped line is no failure.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(viewer->Send(line.c_str(), line.size() + 1)) << i;
    // The lines that fitted are there; the rest were dropped.
    EXPECT_TRUE(listener->Receive().has_value());
}

TEST_F(Trace, OneListenerPerName)
{
    auto first = TraceListener::Bind(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TraceListener::Bind(name), nullptr);
}

TEST_F(Trace, TestSinkStandsInForTheViewer)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it is taken out before the test ends.
    platform::SetTraceSink([&](std::string_view data) { lines.emplace_back(data); });
    auto viewer = TraceViewer::Find();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Send("ab", 3));
    platform::SetTraceSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string("ab", 3)}));
    EXPECT_EQ(TraceViewer::Find(), nullptr);
}

TEST_F(Trace, FileRouteAppendsOneLineEach)
{
    TempFolder dir;
    platform::ConfigureTrace("file:" + (dir / "trace.log"));
    auto viewer = TraceViewer::Find();
    ASSERT_NE(viewer, nullptr);
    // 13 is the 12 characters and the closing zero; in the file a newline stands where the zero
    // was.
    EXPECT_TRUE(viewer->Send("00400000 one", 13));
    EXPECT_TRUE(viewer->Send("00400000 two", 13));
    platform::ConfigureTrace("off");
    EXPECT_EQ(TraceViewer::Find(), nullptr);
    platform::ConfigureTrace("");
    EXPECT_EQ(dir.Read("trace.log"), "00400000 one\n00400000 two\n");
}

} // namespace
