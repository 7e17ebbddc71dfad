/*
 * Lets a test lay out a page and inspect the result as data instead of pixels. PageTest opens a
 * window, ties an HTMLOutput to it and has the output record its items in placed; Layout then
 * feeds the page to that output token by token. Words, OfKind and Find search the recorded items,
 * while WidthOf and HeightOf give font measurements to compare them with.
 */
#pragma once

// A shown drawing window with a page layout over it, and helpers that lay a page out
// and give back what was placed.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/display_support.h"
#include "html/htmlinput.h"
#include "html/htmloutput.h"
#include "platform/gdi.h"

namespace html_test {

using display_test::TestViewPort;

// The width and height of text in a face and size as the layout measures it.
inline int WidthOf(const char* text, const char* face, int size, bool bold = false, bool italic = false,
                   bool underline = false)
{
    const platform::Font font(face, size, 0, bold ? platform::Font::kBold : platform::Font::kNormal, italic,
                              underline);
    return font.GetTextExtent(text).cx;
}

inline int HeightOf(const char* face, int size)
{
    return platform::Font(face, size).GetTextMetrics().height;
}

class PageTest : public display_test::DisplayTest
{
protected:
    static constexpr int kViewWidth = 500;
    static constexpr int kViewHeight = 400;
    static constexpr int kLeft = 2;
    static constexpr int kTop = 2;
    static constexpr int kRight = kViewWidth - 4;

    void SetUp() override
    {
        display_test::DisplayTest::SetUp();
        view = std::make_unique<TestViewPort>();
        display_test::ShowWindow(*view, kViewWidth, kViewHeight);
        output = std::make_unique<HTMLOutput>(view.get());
        output->SetArea(kLeft, kTop, kRight, kViewHeight - 4);
        output->SetRecorder(&placed);
    }
    // The output was handed raw pointers to the view, the input and placed, so it goes first; the
    // window goes before the base class cleans up.
    void TearDown() override
    {
        output.reset();
        input.reset();
        view.reset();
        display_test::DisplayTest::TearDown();
    }

    // One layout pass as the browser view runs it.
    void Layout(const std::string& page)
    {
        placed.clear();
        // HTMLInput gets a bare pointer, so the characters are kept in a member that lives on
        // after this call.
        text = page;
        input = std::make_unique<HTMLInput>(text.c_str(), "page.htm", nullptr);
        output->SetInput(input.get());
        input->SetPosition(0);
        output->BeginLayout(true);
        while (!input->AtEnd()) {
            HTMLToken token(input->NextToken());
            // The input reports the blank for its latest token, so it is copied before the next
            // NextToken.
            token.spaceAfter = input->spaceAfter;
            if (input->isTag)
                output->Tag(token);
            else
                output->Text(token);
        }
        output->EndLayout();
    }

    std::vector<HTMLPlaced> Words() const { return OfKind(HTMLPlaced::Word); }
    // Blanks are recorded as words of their own; they are left out here so that indexes count
    // visible words.
    std::vector<HTMLPlaced> OfKind(HTMLPlaced::Kind kind) const
    {
        std::vector<HTMLPlaced> result;
        for (const HTMLPlaced& item : placed)
            if (item.kind == kind && !(kind == HTMLPlaced::Word && item.text == " "))
                result.push_back(item);
        return result;
    }
    // Gives the first match of any kind in placing order, or null. The pointer goes into placed
    // and must not be used after the next Layout.
    const HTMLPlaced* Find(const std::string& word) const
    {
        for (const HTMLPlaced& item : placed)
            if (item.text == word)
                return &item;
        return nullptr;
    }

    std::unique_ptr<TestViewPort> view;
    std::unique_ptr<HTMLOutput> output;
    std::unique_ptr<HTMLInput> input;
    std::string text;
    std::vector<HTMLPlaced> placed;
};

} // namespace html_test
