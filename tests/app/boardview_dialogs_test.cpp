#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/boardview_support.h"
#include "bg/board/rules.h"
#include "common/staticgraph.h"
#include "platform/bitmap.h"

// The board view's dialogs as the user sees them over a match: every text readable and
// inside its frame.
namespace {

class BoardDialogsTest : public BoardViewTest
{
protected:
    // Runs the command of the board's menu and looks at the dialog it opens.
    void WithDialogOf(int command, const dialogtest::Step& look)
    {
        dialogtest::Script script(*game(), {[&](platform::Dialog& dialog) {
            look(dialog);
            dialog.EndDialog(platform::IDCANCEL);
        }});
        ASSERT_TRUE(frame()->ChooseMenuItem(command));
    }

    static int Lightness(QRgb pixel) { return qGray(pixel); }
};

TEST_F(BoardDialogsTest, TheRulesOfTheMatchShowEveryOptionReadableWhileNoneCanChange)
{
    StartMatch();
    int disabledTexts = 0;
    WithDialogOf(501, [&](platform::Dialog&) {
        QWidget* shell = QApplication::activeModalWidget();
        ASSERT_NE(shell, nullptr);
        const QImage seen = shell->grab().toImage();
        for (QAbstractButton* box : shell->findChildren<QAbstractButton*>()) {
            if (box->isEnabled() || box->text().isEmpty() ||
                (!qobject_cast<QCheckBox*>(box) && !qobject_cast<QRadioButton*>(box)))
                continue;
            ++disabledTexts;
            // The text beside the indicator: greyed, yet well apart from the face.
            const QRect text = box->geometry().adjusted(20, 0, 0, 0) & seen.rect();
            int ink = 0;
            for (int y = text.top(); y <= text.bottom(); ++y)
                for (int x = text.left(); x <= text.right(); ++x)
                    ink += Lightness(seen.pixel(x, y)) < 140;
            EXPECT_GT(ink, 15) << box->text().toStdString();
        }
    });
    EXPECT_GT(disabledTexts, 10) << "the options and the start positions are shown, not changeable";
}

TEST_F(BoardDialogsTest, TheDiceAnalysisChartsShowTheirWholeScaleInInk)
{
    // Player 1 has rolled 1-1 ten times: the scale's top number stands at the chart's top.
    std::string player1 = "45 10";
    for (int i = 1; i < 36; ++i)
        player1 += " 1";
    WriteIni("[Stats]\nPlayer1=" + player1 + "\n");
    StartMatch();
    int charts = 0;
    WithDialogOf(405, [&](platform::Dialog& dialog) {
        for (platform::Window* child : dialog.GetChildren()) {
            auto* chart = dynamic_cast<StaticGraph*>(child);
            if (chart == nullptr || chart->GetMaximum() != 10)
                continue;
            ++charts;
            chart->UpdateWindow(); // its first paint, as the loop would deliver it
            const platform::Bitmap& surface = chart->GetSurface();
            const platform::Rect area = chart->ChartRect();
            // The numbers right of the axis, in dark ink on the light face.
            int top = surface.Height();
            int ink = 0;
            for (int y = 0; y < surface.Height(); ++y)
                for (int x = area.right + 8; x < surface.Width(); ++x) {
                    const platform::Color c = surface.GetPixel(x, y);
                    if ((c.Red() * 299 + c.Green() * 587 + c.Blue() * 114) / 1000 < 100) {
                        ++ink;
                        top = std::min(top, y);
                    }
                }
            EXPECT_GT(ink, 20);
            // The "10" at the top is whole: it begins below the window's edge.
            EXPECT_GT(top, 0);
            EXPECT_LT(top, area.top + 2);
        }
    });
    EXPECT_EQ(charts, 1);
}

TEST_F(BoardDialogsTest, TheGameBrowsersTextStaysInsideItsFrame)
{
    StartMatch();
    bool looked = false;
    WithDialogOf(103, [&](platform::Dialog&) {
        QWidget* shell = QApplication::activeModalWidget();
        ASSERT_NE(shell, nullptr);
        for (QLabel* label : shell->findChildren<QLabel*>()) {
            if (!label->text().startsWith("After"))
                continue;
            looked = true;
            // All its lines have room, none is cut off at the bottom ...
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
            // ... and none is drawn over the frame.
            const QImage withText = label->grab().toImage();
            const QString text = label->text();
            label->setText(QString());
            const QImage frameOnly = label->grab().toImage();
            label->setText(text);
            const int inset = label->frameWidth() + label->margin();
            const QRect inside = label->rect().adjusted(inset, inset, -inset, -inset);
            int over = 0;
            for (int y = 0; y < withText.height(); ++y)
                for (int x = 0; x < withText.width(); ++x)
                    over += !inside.contains(x, y) && withText.pixel(x, y) != frameOnly.pixel(x, y);
            EXPECT_EQ(over, 0) << text.toStdString();
        }
    });
    EXPECT_TRUE(looked);
}

} // namespace
