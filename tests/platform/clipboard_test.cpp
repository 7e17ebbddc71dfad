/*
 * Checks that clipboard text is converted between Windows-1252 in the program and Unicode on the
 * system side.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace {

TEST(Clipboard, RoundTripsWindows1252Text)
{
    // The bytes 80, A3 and E9 are the euro, the pound and e acute. Both kinds of line end must
    // survive.
    const std::string board = "  13 14 15\n| X  O  \x80 \xA3 \xE9|\r\nlast";
    ASSERT_TRUE(platform::SetClipboardText(board));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "  13 14 15\n| X  O  \u20AC \u00A3 \u00E9|\r\nlast");
    const auto back = platform::GetClipboardText();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, board);
}

TEST(Clipboard, TextFromOtherProgramsIsConverted)
{
    // The two Japanese characters have no Windows-1252 code and become question marks; the curly
    // quotes do, 93 and 94.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("caf\u00E9 \u65E5\u672C \u201Cq\u201D"));
    EXPECT_EQ(platform::GetClipboardText().value_or("none"), "caf\xE9 ?? \x93q\x94");
}

} // namespace
