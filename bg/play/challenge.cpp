/*
 * Runs fixed series of one-point backgammon matches against the computer and turns their progress
 * into messages, HTML for the welcome page and a line of settings text. A match is a small
 * bit-packed code, from which RulesForCode derives its rules. StartChallenge picks a series,
 * resets it and hands out the first rules; MatchFinished then passes each result to RecordMatch,
 * which scores it and moves to the next code or, after the last match, updates the best result and
 * resets. The manager owns the series and forwards its calls to the current one, a plain pointer
 * into that list.
 */
#include "bg/play/challenge.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "bg/records/bgmatch.h"
#include "common/fellawaydialog.h"
#include "common/fstring.h"
#include "common/helpers.h"
#include "platform/files.h"

namespace {

// Bits 0-2 of a code index this table of starting positions.
constexpr int32_t kStartVariants[8] = {Hypergammon, Standard,   Snake,      Mylis,
                                       Fayles,      Nackgammon, Longgammon, ReverseSnake};

constexpr const char* kCurrentGameFile = "CurrentGame.bgm";
constexpr const char* kNoSeries = "<NULL>";

// Sums of points read from the settings can be anything up to the 32-bit limit.
int32_t Clamped(int64_t value)
{
    // Callers add in 64 bits first, so a sum such as 2147483647 + 5 arrives here intact and is
    // held at 2147483647 instead of overflowing.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void AppendPoints(FString& out, int32_t points)
{
    out << points << " point";
    if (points != 1)
        out << 's';
}

// Names come from the settings file and end up in the welcome page.
void AppendHtmlEscaped(FString& out, const char* text)
{
    // The quote is replaced too because the result also goes inside double-quoted href values,
    // where a bare one would end the attribute. The text must not be null.
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&':
            out << "&amp;";
            break;
        case '<':
            out << "&lt;";
            break;
        case '>':
            out << "&gt;";
            break;
        case '"':
            out << "&quot;";
            break;
        default:
            out << *p;
        }
    }
}

// A whole decimal word as a 32-bit number; "-1" is allowed, as the program once read a
// missing number. Nothing for anything else.
std::optional<int32_t> ParseNumber(const char* word)
{
    if (word == nullptr)
        return std::nullopt;
    // Checked before the digit loop, which refuses any sign; every other negative number is
    // therefore turned away.
    if (std::string_view(word) == "-1")
        return -1;
    if (*word == 0)
        return std::nullopt;
    int64_t value = 0;
    for (const char* p = word; *p; ++p) {
        if (*p < '0' || *p > '9')
            return std::nullopt;
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps value small enough that the next step cannot overflow 64
        // bits, however long the word is. 2147483647 passes and 2147483648 is refused.
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

} // namespace

void ChallengeHost::ShowChallengeMessage(platform::Window* parent, GraphicsLoader* loader,
                                         const char* caption, const char* text)
{
    ::ShowMessageBox(parent, caption, text, loader, "exclaim", 0, 613);
}

// ---- BackgammonChallenge

BackgammonChallenge::BackgammonChallenge(int32_t index, const char* name, ChallengeMatchCode firstCode,
                                         int32_t step, std::vector<ChallengeMatchCode> codeList,
                                         ChallengeHost* host)
    : currentCode(firstCode), matchCount(step > 0 ? 64 / step : int32_t(codeList.size())), index(index),
      firstCode(firstCode), step(step), codeList(std::move(codeList)), name(name), host(host)
{}

// Resolves -1 once and then reads the three bit fields. Code 29 is binary 011101: the low bits
// give 5 (Nackgammon), bit 3 is set (dominoes) and 29 >> 4 gives level 1. SetDefaults comes first
// so that the challenge's own values are the ones that last. The caller owns the result.
std::unique_ptr<BackgammonRules> BackgammonChallenge::RulesForCode(ChallengeMatchCode code) const
{
    code = Resolve(code);
    auto rules = std::make_unique<BackgammonRules>();
    rules->SetDefaults();
    rules->dominoes = IsDomino(code);
    rules->SetStartVariant(StartVariantOf(code));
    rules->player2Level = OpponentLevel(code);
    rules->points = 1;
    rules->challenge = true;
    return rules;
}

bool BackgammonChallenge::IsDomino(ChallengeMatchCode code) const
{
    return (Resolve(code) & 8) != 0;
}

int32_t BackgammonChallenge::StartVariantOf(ChallengeMatchCode code) const
{
    return kStartVariants[Resolve(code) & 7];
}

int32_t BackgammonChallenge::OpponentLevel(ChallengeMatchCode code) const
{
    return (Resolve(code) >> 4) & 3;
}

int32_t BackgammonChallenge::Points() const
{
    return Clamped(int64_t(pointsWon) - pointsLost);
}

// The position and the count must go back together, since a list series uses matchesPlayed as the
// index of its next code.
void BackgammonChallenge::Reset()
{
    currentCode = firstCode;
    matchesPlayed = 0;
    pointsWon = 0;
    pointsLost = 0;
}

// Credits only the margin, so 3 to 1 adds 2 to the points won. Equal scores take the losing branch
// and add nothing. Returns false when this match completed the series, whose progress is then
// already back at the start.
bool BackgammonChallenge::RecordMatch(int32_t localPoints, int32_t opponentPoints, std::string& message)
{
    FString out;
    if (localPoints > opponentPoints) {
        pointsWon = Clamped(int64_t(pointsWon) + (int64_t(localPoints) - opponentPoints));
        out << "Well played. You won that challenge match!";
    } else {
        pointsLost = Clamped(int64_t(pointsLost) + (int64_t(opponentPoints) - localPoints));
        out << "You lost that challenge match.";
    }

    ++matchesPlayed;
    // matchesPlayed has just been raised, so it indexes the next match. A stepped series adds its
    // step: Novice goes 1, 9, 17 and so on up to 57. In a list series the size check stops a read
    // past the end after the last match, and the code then stays until Reset below.
    if (step > 0)
        currentCode += step;
    else if (matchesPlayed < int32_t(codeList.size()))
        currentCode = codeList[size_t(matchesPlayed)];

    bool goesOn = true;
    if (matchesPlayed < matchCount) {
        out << "\nAfter " << matchesPlayed << " of " << matchCount << " matches you have scored ";
        AppendPoints(out, Points());
        out << ".";
    } else {
        const int32_t points = Points();
        out.Assign("You have completed the challenge and scored ");
        AppendPoints(out, points);
        // bestResult starts at 0, so a series finished at zero or below never becomes the best
        // result, and the first positive result is stored without claiming a beaten record.
        if (points > bestResult) {
            if (bestResult != 0)
                out << "\nYou have beaten the previous high score!";
            bestResult = points;
        } else {
            out << "\nYour best score: ";
            AppendPoints(out, bestResult);
        }
        Reset();
        goesOn = false;
    }
    message = out.GetText();
    return goesOn;
}

// The scoring is finished before the box opens, so code that runs while it is shown already finds
// the next match, or the reset series.
bool BackgammonChallenge::MatchFinished(int32_t localPoints, int32_t opponentPoints, platform::Window* parent,
                                        GraphicsLoader* loader)
{
    std::string message;
    const bool goesOn = RecordMatch(localPoints, opponentPoints, message);
    ShowMessage(parent, loader, message);
    return goesOn;
}

void BackgammonChallenge::ShowMessage(platform::Window* parent, GraphicsLoader* loader,
                                      const std::string& text) const
{
    if (host == nullptr)
        return;
    const std::string caption = name + " Challenge Progress";
    host->ShowChallengeMessage(parent, loader, caption.c_str(), text.c_str());
}

std::string BackgammonChallenge::AnnouncementText() const
{
    FString out;
    out << "Starting " << name << " Challenge Match " << matchesPlayed + 1 << "\n";
    if (IsDomino())
        out << "Domino ";
    out << RulesForCode()->GetVariantName() << " against a level " << OpponentLevel() << " opponent.";
    return out.GetText();
}

std::string BackgammonChallenge::ProgressText() const
{
    FString out;
    out << "After " << matchesPlayed << " of " << matchCount << " matches you have scored ";
    AppendPoints(out, Points());
    out << ".";
    return out.GetText();
}

void BackgammonChallenge::AnnounceMatch(platform::Window* parent, GraphicsLoader* loader) const
{
    ShowMessage(parent, loader, AnnouncementText());
}

void BackgammonChallenge::ShowProgress(platform::Window* parent, GraphicsLoader* loader) const
{
    ShowMessage(parent, loader, ProgressText());
}

std::string BackgammonChallenge::StatusText() const
{
    FString out;
    out << name << " Challenge match " << matchesPlayed + 1 << " of " << matchCount << " (";
    if (IsDomino())
        out << "domino ";
    out << RulesForCode()->GetVariantName() << " against level " << OpponentLevel() << " opponent)";
    const int32_t points = Points();
    if (points != 0) {
        out << ", ";
        AppendPoints(out, points);
        out << " scored";
    } else if (currentCode > 0) {
        out << ", no points scored";
    }
    return out.GetText();
}

std::string BackgammonChallenge::ContinueHtml() const
{
    if (CurrentGameIsChallenge())
        return {};
    const std::unique_ptr<BackgammonRules> rules = RulesForCode();
    FString out;
    out << "<hr>Click  <a href=\"#*newmatch ";
    AppendHtmlEscaped(out, rules->GetRulesString());
    out << "\">here</a> to continue <b><i>Backgammon Challenge</i></b> match " << matchesPlayed + 1 << " of "
        << matchCount << " (";
    if (IsDomino())
        out << "domino ";
    out << rules->GetVariantName() << " against level " << OpponentLevel() << " opponent).<hr>";
    return out.GetText();
}

std::string BackgammonChallenge::StartLinkHtml() const
{
    FString out;
    out << "Start the  <a href=\"#*startchallenge ";
    // The link's argument is one word: blanks travel encoded.
    FString encoded;
    // Two layers in this order: encoding first makes the name a single word, then HTML escaping
    // protects the attribute. The visible name below is only escaped, so its blanks show as they
    // are.
    encoded.AppendEncoded(name.c_str());
    AppendHtmlEscaped(out, encoded.GetText());
    out << "\">";
    AppendHtmlEscaped(out, name.c_str());
    out << " Challenge</a> series of " << matchCount << " matches.";
    if (bestResult != 0) {
        out << " Best result: ";
        AppendPoints(out, bestResult);
        out << ".";
    }
    return out.GetText();
}

std::string BackgammonChallenge::Summary() const
{
    FString out;
    out << name;
    if (name.find("Challenge") == std::string::npos)
        out << " Challenge ";
    out << " of " << matchCount << " match";
    if (matchCount != 1)
        out << "es";
    out << ".";
    if (bestResult != 0) {
        out << " Best result: ";
        AppendPoints(out, bestResult);
        out << ".";
    }
    return out.GetText();
}

bool BackgammonChallenge::CurrentGameIsChallenge() const
{
    if (host == nullptr)
        return false;
    std::string path = host->TempFolder();
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += kCurrentGameFile;
    if (!platform::FileExists(path))
        return false;
    BgMatch match;
    if (!match.FromFile(path.c_str()))
        return false;
    return BackgammonRules::FromRulesString(match.GetRules()).challenge;
}

// Encoding the whole entry makes it one word, so the manager can separate entries with blanks.
// Novice after one match won by 1 point is "Novice 9 1 0 0 1" before encoding, with no best result
// yet. The field order must match ParseEntry.
std::string BackgammonChallenge::SaveText() const
{
    FString entry;
    entry << name << ' ' << currentCode << ' ' << pointsWon << ' ' << pointsLost << ' ' << bestResult << ' '
          << matchesPlayed;
    FString out;
    out.AppendEncoded(entry.GetText());
    return out.GetText();
}

// Fills progress and leaves the series untouched, so a failure midway changes no series; progress
// itself may then be half filled. Exactly one name and five numbers are accepted.
bool BackgammonChallenge::ParseEntry(const char* entry, Progress& progress) const
{
    if (entry == nullptr || *entry == 0)
        return false;
    FString words = FString::FromText(entry);
    const char* word = words.NextWord();
    // A quoted word would let a name hold blanks that the entry cannot carry.
    if (word == nullptr || words.quotedToken)
        return false;
    progress.name = word;

    std::optional<int32_t> numbers[5];
    for (std::optional<int32_t>& number : numbers) {
        word = words.NextWord();
        if (words.quotedToken)
            return false;
        number = ParseNumber(word);
        if (!number)
            return false;
    }
    if (words.NextWord() != nullptr)
        return false;

    progress.currentCode = *numbers[0];
    // ParseNumber can return -1; for the three scores that becomes 0, while a -1 code or match
    // count is refused below.
    progress.pointsWon = std::max(*numbers[1], 0);
    progress.pointsLost = std::max(*numbers[2], 0);
    progress.bestResult = std::max(*numbers[3], 0);
    progress.matchesPlayed = *numbers[4];
    return progress.currentCode >= 0 && progress.currentCode <= kLastCode && progress.matchesPlayed >= 0 &&
           progress.matchesPlayed <= matchCount;
}

void BackgammonChallenge::Apply(const Progress& progress)
{
    name = progress.name;
    currentCode = progress.currentCode;
    pointsWon = progress.pointsWon;
    pointsLost = progress.pointsLost;
    bestResult = progress.bestResult;
    matchesPlayed = progress.matchesPlayed;
}

// ---- BackgammonChallengeManager

BackgammonChallengeManager::BackgammonChallengeManager(ChallengeHost* host) : host(host)
{
    struct Definition
    {
        const char* name;
        ChallengeMatchCode first;
        int32_t step;
        std::vector<ChallengeMatchCode> list;
    };
    // The order matters: it gives each series its index, its position for Nth and its place in the
    // settings text, which LoadText reads by position. Match counts follow from the step: 64 / 16
    // makes 4 Hypergammon matches (codes 0, 16, 32 and 48, one per level), 64 / 8 makes 8 for
    // Novice, then come 32 and 64; Beginner has its 4 listed codes.
    const Definition definitions[kSeriesCount] = {
        {"Beginner", 0, 0, {0, 1, 3, 5}}, {"Hypergammon", 0, 16, {}}, {"Novice", 1, 8, {}},
        {"Intermediate", 0, 2, {}},       {"Advanced", 0, 1, {}},
    };
    for (const Definition& definition : definitions)
        series.push_back(std::make_unique<BackgammonChallenge>(
            seriesCounter++, definition.name, definition.first, definition.step, definition.list, host));
}

BackgammonChallenge* BackgammonChallengeManager::FindByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& challenge : series)
        if (::StrCompare(challenge->GetName(), name) == 0)
            return challenge.get();
    return nullptr;
}

BackgammonChallenge* BackgammonChallengeManager::Nth(int32_t position) const
{
    return position >= 0 && position < int32_t(series.size()) ? series[size_t(position)].get() : nullptr;
}

// Resets the series even if it was already current, so unfinished progress in it is lost.
// ChooseChallenge is the way to carry on with it.
std::unique_ptr<BackgammonRules> BackgammonChallengeManager::StartChallenge(const char* name)
{
    BackgammonChallenge* const challenge = FindByName(name);
    if (challenge == nullptr)
        return nullptr;
    current = challenge;
    current->Reset();
    return current->RulesForCode();
}

BackgammonChallenge* BackgammonChallengeManager::ChooseChallenge(platform::Window* parent)
{
    if (host == nullptr)
        return nullptr;
    // Nth turns -1 and any other position out of range into null, so a cancelled dialog leaves the
    // current series as it was.
    BackgammonChallenge* const chosen = Nth(host->ChooseChallenge(parent, *this));
    if (chosen != nullptr)
        current = chosen;
    return chosen;
}

// Goes by the code, not by matchesPlayed: a series that starts at code 0 counts as running only
// from its second match, while Novice, which starts at 1, counts at once.
bool BackgammonChallengeManager::IsRunning() const
{
    return current != nullptr && current->CurrentCode() > 0;
}

void BackgammonChallengeManager::Abandon()
{
    if (current != nullptr)
        current->Reset();
    current = nullptr;
}

std::unique_ptr<BackgammonRules> BackgammonChallengeManager::RulesForMatch(ChallengeMatchCode code) const
{
    return current != nullptr ? current->RulesForCode(code) : nullptr;
}

bool BackgammonChallengeManager::MatchFinished(int32_t localPoints, int32_t opponentPoints,
                                               platform::Window* parent, GraphicsLoader* loader)
{
    return current != nullptr && current->MatchFinished(localPoints, opponentPoints, parent, loader);
}

void BackgammonChallengeManager::AnnounceMatch(platform::Window* parent, GraphicsLoader* loader) const
{
    if (current != nullptr)
        current->AnnounceMatch(parent, loader);
}

void BackgammonChallengeManager::ShowProgress(platform::Window* parent, GraphicsLoader* loader) const
{
    if (current != nullptr)
        current->ShowProgress(parent, loader);
}

std::string BackgammonChallengeManager::StatusText() const
{
    return current != nullptr ? current->StatusText() : std::string();
}

// While a series is running only its continue line is given, which is itself empty when the saved
// game is a challenge match; otherwise there is one start link per series.
std::string BackgammonChallengeManager::StartPageHtml() const
{
    if (current != nullptr && current->CurrentCode() > 0)
        return current->ContinueHtml();
    std::string out = "<hr>Start a <b><i>Backgammon Challenge:</i></b>";
    for (const auto& challenge : series) {
        out += "<br>";
        out += challenge->StartLinkHtml();
    }
    out += "<hr>";
    return out;
}

std::string BackgammonChallengeManager::SaveText() const
{
    FString out;
    if (current != nullptr)
        out.AppendEncoded(current->GetName());
    else
        out << kNoSeries;
    for (const auto& challenge : series)
        out << ' ' << challenge->SaveText();
    return out.GetText();
}

// Works in two passes: everything is parsed and checked in local copies and only then applied,
// which is what keeps a refused text from leaving some series changed.
bool BackgammonChallengeManager::LoadText(const char* text)
{
    if (text == nullptr || *text == 0)
        return true;
    FString words = FString::FromText(text);
    const char* word = words.NextDecodedWord();
    if (word == nullptr)
        return true; // blanks only: nothing stored
    const std::string currentName = (::StrCompare(word, kNoSeries) == 0) ? std::string() : std::string(word);

    std::vector<BackgammonChallenge::Progress> progress(series.size());
    for (size_t i = 0; i < series.size(); ++i) {
        if (!series[i]->ParseEntry(words.NextDecodedWord(), progress[i]))
            return false;
    }
    if (words.NextWord() != nullptr)
        return false;

    // The current series is named as the text itself names the series.
    BackgammonChallenge* newCurrent = nullptr;
    // Matched against the names just read, not those in the series, because Apply is about to
    // replace the latter. An empty name means that no series was current.
    if (!currentName.empty()) {
        for (size_t i = 0; i < series.size() && newCurrent == nullptr; ++i)
            if (::StrCompare(progress[i].name.c_str(), currentName.c_str()) == 0)
                newCurrent = series[i].get();
        if (newCurrent == nullptr)
            return false;
    }

    for (size_t i = 0; i < series.size(); ++i)
        series[i]->Apply(progress[i]);
    current = newCurrent;
    return true;
}

ChallengeMatchCode BackgammonChallengeManager::CurrentCode() const
{
    return current != nullptr ? current->CurrentCode() : -1;
}

int32_t BackgammonChallengeManager::PointsWon() const
{
    return current != nullptr ? current->PointsWon() : -1;
}

int32_t BackgammonChallengeManager::PointsLost() const
{
    return current != nullptr ? current->PointsLost() : -1;
}

// A series that is one point behind also gives -1, so only Current() tells that from having no
// series.
int32_t BackgammonChallengeManager::Points() const
{
    return current != nullptr ? current->Points() : -1;
}

int32_t BackgammonChallengeManager::BestResult() const
{
    return current != nullptr ? current->BestResult() : -1;
}

bool BackgammonChallengeManager::CurrentGameIsChallenge() const
{
    return current != nullptr && current->CurrentGameIsChallenge();
}
