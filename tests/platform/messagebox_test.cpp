/*
 * Checks ShowMessageBox in two ways. With a hook installed, the request goes to the hook, whose
 * answer is returned. Without one, a real modal Qt box appears, and a timer queued beforehand
 * records its contents and presses a button from inside the box's own event loop.
 */
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

TEST(MessageBox, HookAnswersWithTheRequest)
{
    platform::MessageBoxRequest seen;
    // The hook holds a reference to the local request, so it must be removed before this test
    // returns.
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
        seen = r;
        return MessageAnswer::Yes;
    });
    EXPECT_EQ(
        platform::ShowMessageBox(nullptr, "Sure?", "Question", MessageButtons::YesNo, MessageIcon::Question),
        MessageAnswer::Yes);
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(seen.text, "Sure?");
    EXPECT_EQ(seen.caption, "Question");
    EXPECT_EQ(seen.buttons, MessageButtons::YesNo);
    EXPECT_EQ(seen.icon, MessageIcon::Question);
}

// Presses a button of the box once it shows, and records what it showed.
struct Presser
{
    QString caption, text;
    int buttons = 0;
    // Call this before the box opens, since showing the box blocks the caller. The timer keeps a
    // pointer to this object, which therefore has to live until it fires.
    void PressSoon(QMessageBox::StandardButton which)
    {
        QTimer::singleShot(0, [this, which] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed assertion leaves only this lambda, not the test, and no button gets
            // pressed.
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            buttons = static_cast<int>(box->buttons().size());
            // Escape here means closing the box without a button. The box holds no such button, so
            // looking it up would give null.
            if (which == QMessageBox::Escape)
                box->reject();
            else
                box->button(which)->click();
        });
    }
};

TEST(MessageBox, RealBoxReturnsPressedButton)
{
    // Closing without a button must give the negative answer of the set: No for YesNo, Cancel for
    // OkCancel.
    const struct
    {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        MessageAnswer expected;
        int count;
    } cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok, 1},
        {MessageButtons::OkCancel, QMessageBox::Cancel, MessageAnswer::Cancel, 2},
        {MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes, 2},
        {MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No, 2},
        {MessageButtons::YesNo, QMessageBox::Escape, MessageAnswer::No, 2},
        {MessageButtons::OkCancel, QMessageBox::Escape, MessageAnswer::Cancel, 2},
    };
    for (const auto& c : cases) {
        Presser presser;
        presser.PressSoon(c.press);
        EXPECT_EQ(platform::ShowMessageBox(nullptr, "Cannot open <b>caf\xE9</b>!", "Warning", c.buttons),
                  c.expected);
        EXPECT_EQ(presser.caption.toStdString(), "Warning");
        // The single byte 0xE9 must arrive as the character U+00E9, which toStdString returns as
        // two UTF-8 bytes. The tags must come through unchanged.
        EXPECT_EQ(presser.text.toStdString(), "Cannot open <b>caf\u00E9</b>!");
        EXPECT_EQ(presser.buttons, c.count);
    }
}

} // namespace
