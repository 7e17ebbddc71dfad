/*
 * Provides the root window's string-table texts, its status bar output and its one-time start. The
 * GetString methods look up a format, fill in its '%' marks and pass the result through Keep,
 * which owns the storage behind the returned pointers. Status and indicator texts go to the frame
 * and are dropped while there is none.
 */
#include "app/gamebase.h"

#include "app/appframe.h"
#include "common/graphics.h"
#include "resources/strings.h"

GameBase::GameBase() : FlexiViewPort(nullptr, nullptr, "GameBase", false) {}

GameBase::~GameBase() = default;

// Three buffers are filled in turn, so the fourth request overwrites the first one's text; copy a
// result that must last longer. Taking the text by value lets a caller pass in a string built from
// an earlier buffer.
const char* GameBase::Keep(std::string text)
{
    std::string& buffer = buffers[nextBuffer];
    nextBuffer = (nextBuffer + 1) % kStringBufferCount;
    if (text.size() > kStringLimit)
        text.resize(kStringLimit);
    buffer = std::move(text);
    return buffer.c_str();
}

std::string GameBase::Substitute(const std::string& format, const std::string& text, bool replaceAll)
{
    std::string result;
    result.reserve(format.size() + text.size());
    bool replaced = false;
    for (const char c : format) {
        if (c == '%' && (replaceAll || !replaced)) {
            result += text;
            replaced = true;
        } else {
            result += c;
        }
    }
    return result;
}

const char* GameBase::GetString(int32_t id)
{
    const char* text = ::LoadString(id);
    return Keep(text ? text : "");
}

const char* GameBase::GetStringWith(int32_t id, const char* text)
{
    const char* format = ::LoadString(id);
    return Keep(Substitute(format ? format : "", text ? text : "", false));
}

const char* GameBase::GetStringWithNumberAndText(int32_t id, int32_t number, const char* text)
{
    const char* format = ::LoadString(id);
    const std::string first = Substitute(format ? format : "", std::to_string(number), false);
    // The number holds no '%', so the next '%' is the format's second.
    return Keep(Substitute(first, text ? text : "", false));
}

// The format is split at its first '%' so that a '%' inside text1 is not taken for the second
// mark. "% beats %" with "50%" and "Ann" gives "50% beats Ann"; two plain substitutions would give
// "50Ann beats %".
const char* GameBase::GetStringWithTexts(int32_t id, const char* text1, const char* text2)
{
    const std::string format = ::LoadString(id) ? ::LoadString(id) : "";
    const size_t first = format.find('%');
    if (first == std::string::npos)
        return Keep(format);
    const std::string head = format.substr(0, first) + (text1 ? text1 : "");
    const std::string tail = Substitute(format.substr(first + 1), text2 ? text2 : "", false);
    return Keep(head + tail);
}

const char* GameBase::GetStringWithTextAndNumber(int32_t id, const char* text, int32_t number)
{
    return GetStringWithTexts(id, text, std::to_string(number).c_str());
}

void GameBase::SetStatusString(int32_t id)
{
    SetStatusText(GetString(id));
}

void GameBase::SetStatusText(const char* text)
{
    if (frame)
        frame->SetStatusText(text);
}

void GameBase::SetStatusStringWith(int32_t id, const char* text)
{
    const char* format = ::LoadString(id);
    std::string message = Substitute(format ? format : "", text ? text : "", true);
    if (message.size() > kStatusLimit)
        message.resize(kStatusLimit);
    SetStatusText(message.c_str());
}

void GameBase::SetIndicatorText(const char* text)
{
    if (frame)
        frame->SetIndicatorText(text);
}

bool GameBase::Start()
{
    if (started) {
        const std::string welcome = std::string(GetString(kWelcomeStringId)) + title + "!";
        SetStatusText(welcome.c_str());
        SetIndicatorText("");
        return false;
    }
    // SetStarted must come before the nested Start, which then takes the branch above and shows
    // the welcome text; otherwise the cold start would run again. After a failure, started stays
    // false.
    if (ColdStart()) {
        SetStarted();
        Start();
        return false;
    }
    return true;
}

void GameBase::SetStarted()
{
    started = true;
}
