/*
 * Counts the dice rolls of two players and turns the counts into summary text, settings text and
 * back. Each player has a table of 36 counters and a total, and the averages and double counts are
 * worked out from that table on demand. The counters add up to the total at all times: adding and
 * clearing change both together, and loading refuses a text in which they disagree. The dialog is
 * reached through a function pointer, so this code needs no knowledge of the window that shows it.
 */
#include "bg/records/dicestats.h"

#include <cassert>
#include <cstdint>
#include <limits>
#include <optional>

#include "common/fstring.h"

namespace {

DiceStatsDialogRunner dialogRunner = nullptr;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next blank-separated word as a non-negative 32-bit decimal number; nothing for a
// missing word, a sign, any other character or a value that does not fit.
std::optional<int32_t> NextCount(const char*& p)
{
    while (IsBlank(*p))
        ++p;
    if (*p < '0' || *p > '9')
        return std::nullopt;
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps the 64-bit value small: it is at most 2147483647 before
        // the next step, so ten times that plus 9 still fits, however long the digit run.
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        ++p;
    }
    if (*p != 0 && !IsBlank(*p))
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// " s" endings: "1 roll", "2 rolls".
void AppendPlural(FString& out, bool single)
{
    if (!single)
        out.PushChar('s');
}

} // namespace

void DiceRollCounts::Clear()
{
    counts.fill(0);
    total = 0;
}

int DiceRollCounts::Add(int a, int b)
{
    assert(a >= 1 && a <= 6 && b >= 1 && b <= 6);
    if (a < 1 || a > 6 || b < 1 || b > 6)
        return -1;
    // Ordered rolls have separate counters: 3-1 gives 3 * 6 + 1 - 7 = 12, and 1-3 gives 1 * 6 + 3
    // - 7 = 2. The range runs from 0 for 1-1 to 35 for 6-6.
    const int index = Index(a, b);
    // Every counter is at most the total, so a total below the limit leaves room in both.
    if (total < std::numeric_limits<int32_t>::max()) {
        ++counts[size_t(index)];
        // At the limit both numbers stop together, so the counters still add up to the total and
        // LoadText accepts the saved text.
        ++total;
    }
    return index;
}

int32_t DiceRollCounts::Count(int index) const
{
    return index >= 0 && index < kRollCount ? counts[size_t(index)] : 0;
}

int32_t DiceRollCounts::DoubleCount(int face) const
{
    return face >= 1 && face <= 6 ? counts[size_t(Index(face, face))] : 0;
}

int32_t DiceRollCounts::DoublesCount() const
{
    int32_t sum = 0;
    for (int face = 1; face <= 6; ++face)
        sum += DoubleCount(face);
    return sum;
}

float DiceRollCounts::AverageRoll() const
{
    if (total <= 0)
        return 0.0f;
    // Each counter is weighted with the pips of its roll. One 2-1 and one 6-5 give (3 + 11) / 2 =
    // 7.
    double pips = 0;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            pips += double(counts[size_t(Index(a, b))]) * (a + b);
    return static_cast<float>(pips / total);
}

float DiceRollCounts::AverageDouble() const
{
    const int32_t doubles = DoublesCount();
    if (doubles <= 0)
        return 0.0f;
    double pips = 0;
    for (int face = 1; face <= 6; ++face)
        pips += double(DoubleCount(face)) * (face + face);
    return static_cast<float>(pips / doubles);
}

std::string DiceRollCounts::Text() const
{
    if (total == 0)
        return "No dice have been rolled.";
    FString out;
    out << "After " << total << " dice roll";
    AppendPlural(out, total == 1);
    const int32_t doubles = DoublesCount();
    if (doubles > 0) {
        // With 36 rolls and 6 doubles this is 6. It is exactly 1, and "roll" stays singular, when
        // each roll was a double.
        const float every = float(total) / float(doubles);
        out << " " << doubles << " double";
        AppendPlural(out, doubles == 1);
        out << " rolled (1 every " << every << " roll";
        AppendPlural(out, every == 1.0f);
        out << ")";
    } else {
        out << " no doubles have been rolled";
    }
    out << ",\naverage dice roll=" << AverageRoll();
    return out.GetText();
}

std::string DiceRollCounts::SaveText() const
{
    FString out;
    out << total;
    for (const int32_t count : counts)
        out << ' ' << count;
    return out.GetText();
}

bool DiceRollCounts::LoadText(const char* text)
{
    if (text == nullptr)
        return false;
    const char* p = text;
    const std::optional<int32_t> newTotal = NextCount(p);
    if (!newTotal)
        return false;
    std::array<int32_t, kRollCount> newCounts{};
    // 64 bits wide, because 36 counters that each fit in 32 bits can have a sum that does not.
    int64_t sum = 0;
    for (int32_t& count : newCounts) {
        const std::optional<int32_t> value = NextCount(p);
        if (!value)
            return false;
        count = *value;
        sum += *value;
    }
    while (IsBlank(*p))
        ++p;
    if (*p != 0 || sum != *newTotal)
        return false;
    // The members change only here, after the whole text has passed, so a refused text leaves the
    // old counts in place.
    counts = newCounts;
    total = *newTotal;
    return true;
}

// The parameter hides the member of the same name, which is therefore reached through this. A roll
// with a face outside 1 to 6 is dropped by Add.
void DiceStats::AddRoll(bool player2, int a, int b)
{
    (player2 ? this->player2 : player1).Add(a, b);
}

void DiceStats::Clear()
{
    player1.Clear();
    player2.Clear();
}

std::string DiceStatsText(const DiceStats& stats, const char* player1Name, const char* player2Name,
                          uint32_t seed)
{
    FString out;
    out << "Dice seed this game: " << seed << "\n\n"
        << player1Name << "\n"
        << stats.Player1().Text() << "\n\n"
        << player2Name << "\n"
        << stats.Player2().Text();
    return out.GetText();
}

void SetDiceStatsDialogRunner(DiceStatsDialogRunner runner)
{
    dialogRunner = runner;
}

// Does nothing until a runner has been set, or after it has been set back to null.
void RunDiceStatsDialog(DiceStats& stats, platform::Window* parent, const char* player1Name,
                        const char* player2Name, GraphicsLoader* loader, uint32_t seed)
{
    if (dialogRunner != nullptr)
        dialogRunner(stats, parent, player1Name, player2Name, loader, seed);
}
