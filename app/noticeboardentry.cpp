/*
 * Keeps a tree of match tables and clubs with their people and rules, and turns each entry into a
 * line of text and back. A parent owns its children, while a child holds a bare pointer up,
 * through which it borrows rules it lacks. EntryText and ParseText must agree on the order of
 * fields, so a change to one needs the same change in the other. Parse an entry before handing it
 * to AddChild, because parsing changes the sort order by which the children are kept.
 */
#include "app/noticeboardentry.h"

#include <algorithm>
#include <string>

#include "bg/board/rules.h"
#include "common/fstring.h"
#include "common/helpers.h"
#include "common/idf.h"

namespace {

// Fills the place of an absent text in the line form, so that the fields after it keep their
// positions.
constexpr const char* kVoid = "<void>";

uint16_t& IdentifierCounter()
{
    // One count for all entries of the process; being 16 bits wide, it goes from 65535 back to 0.
    static uint16_t counter = 0;
    return counter;
}

bool IsVoid(const char* text)
{
    return text == nullptr || StrCompare(text, kVoid) == 0;
}

bool SameName(const char* a, const char* b)
{
    // A null matches nothing, not even another null, so an unnamed element is not found by a null
    // search.
    return a != nullptr && b != nullptr && StrCompare(a, b) == 0;
}

std::unique_ptr<char[]> Copy(const char* text)
{
    return text ? StrDup(text) : nullptr;
}

std::unique_ptr<TName> NameOf(const char* text)
{
    return IsVoid(text) ? nullptr : std::make_unique<TName>(text);
}

// Removes the first name equal to the text; true when one was.
bool RemoveFirst(std::vector<std::unique_ptr<TName>>& names, const char* text)
{
    const auto found = std::find_if(names.begin(), names.end(), [text](const std::unique_ptr<TName>& n) {
        return SameName(n->GetName(), text);
    });
    if (found == names.end())
        return false;
    names.erase(found);
    return true;
}

bool Contains(const std::vector<std::unique_ptr<TName>>& names, const char* text)
{
    return std::any_of(names.begin(), names.end(),
                       [text](const std::unique_ptr<TName>& n) { return SameName(n->GetName(), text); });
}

const char* NameText(const std::unique_ptr<TName>& name)
{
    return name ? name->GetName() : kVoid;
}

// The rules text read as rules; null when there is none.
std::unique_ptr<BackgammonRules> RulesOf(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // Nothing is cached: each rules query parses the text anew, so an answer follows a change of
    // the parent's rules at once.
    auto rules = std::make_unique<BackgammonRules>();
    rules->SetRulesString(text, false);
    return rules;
}

} // namespace

TName::TName(const char* name, const char* extra) : name(Copy(name)), extra(Copy(extra)) {}

NoticeboardEntry::NoticeboardEntry(NoticeboardEntry* parent, int32_t value, const char* hostPlayer,
                                   int32_t kind, int32_t category, const char* rulesText,
                                   const char* secondPlayer)
    : kind(kind), category(category), value(value), parent(parent)
{
    // The increment comes first, so the first entry gets 1. Passing a parent here sets just the
    // upward pointer; the entry joins the parent's children through AddChild.
    identifier = ++IdentifierCounter();
    sortOrder = identifier;
    SetRules(rulesText);
    if (hostPlayer)
        host = std::make_unique<TName>(hostPlayer);
    if (secondPlayer)
        secondName = std::make_unique<TName>(secondPlayer);
}

NoticeboardEntry::~NoticeboardEntry() = default;

void NoticeboardEntry::SetRules(const char* text)
{
    if (IsVoid(text)) {
        // The description is left alone, even if it came from the label of the rules now dropped.
        rulesText.reset();
        return;
    }
    rulesText = StrDup(text);
    const std::unique_ptr<BackgammonRules> rules = RulesOf(text);
    const char* label = rules->GetMatchLabel();
    // Rules without a label keep the earlier description.
    if (label && label[0] != '\0')
        description = StrDup(label);
}

const char* NoticeboardEntry::GetRules() const
{
    if (rulesText)
        return rulesText.get();
    // Looks one level up and no further: it takes the parent's own text, not the parent's
    // GetRules, so rules set on a grandparent do not reach this entry.
    if (parent)
        return parent->rulesText.get();
    return nullptr;
}

int32_t NoticeboardEntry::RulesPoints() const
{
    // Goes through GetRules, so a child without rules reports its parent's points.
    const std::unique_ptr<BackgammonRules> rules = RulesOf(GetRules());
    return rules ? rules->points : 0;
}

bool NoticeboardEntry::RulesDominoes() const
{
    const std::unique_ptr<BackgammonRules> rules = RulesOf(GetRules());
    return rules && rules->IsDominoes();
}

bool NoticeboardEntry::RulesFlagR() const
{
    const std::unique_ptr<BackgammonRules> rules = RulesOf(GetRules());
    return rules && rules->flagR;
}

void NoticeboardEntry::SetDescription(const char* text)
{
    description = Copy(text);
}

void NoticeboardEntry::SetHost(const char* text)
{
    // Null and "<void>" both clear the host. The new name is built before the old one is released.
    host = NameOf(text);
}

const char* NoticeboardEntry::GetHost() const
{
    return host ? host->GetName() : nullptr;
}

void NoticeboardEntry::SetSecondName(const char* text)
{
    secondName = NameOf(text);
}

const char* NoticeboardEntry::GetSecondName() const
{
    return secondName ? secondName->GetName() : nullptr;
}

void NoticeboardEntry::AddPlayer(const char* text)
{
    // Repeated names are kept, and one RemovePlayer call takes out one of them.
    if (!IsVoid(text))
        players.push_back(std::make_unique<TName>(text));
}

void NoticeboardEntry::AddWatcher(const char* text)
{
    if (IsVoid(text))
        return;
    watchers.push_back(std::make_unique<TName>(text));
    // Moves together with the list; whatever changes watchers must change this count too, since
    // WatcherCount returns it without looking at the list.
    ++watcherCount;
}

bool NoticeboardEntry::RemovePlayer(const char* text)
{
    return RemoveFirst(players, text);
}

bool NoticeboardEntry::RemoveWatcher(const char* text)
{
    if (!RemoveFirst(watchers, text))
        return false;
    --watcherCount;
    return true;
}

bool NoticeboardEntry::IsHost(const char* text) const
{
    return host && SameName(host->GetName(), text);
}

bool NoticeboardEntry::HasPlayer(const char* text) const
{
    return Contains(players, text);
}

bool NoticeboardEntry::HasWatcher(const char* text) const
{
    return Contains(watchers, text);
}

bool NoticeboardEntry::IsMember(const char* text) const
{
    // A closed entry has no members, although its host and lists may still hold names.
    if (closed)
        return false;
    return IsHost(text) || HasPlayer(text) || HasWatcher(text);
}

const char* NoticeboardEntry::NthPlayer(int32_t n) const
{
    // The negative test must come before the cast below, which would turn -1 into a huge index.
    if (n < 0 || n >= static_cast<int32_t>(players.size()))
        return nullptr;
    return players[static_cast<size_t>(n)]->GetName();
}

const char* NoticeboardEntry::NthWatcher(int32_t n) const
{
    if (n < 0 || n >= static_cast<int32_t>(watchers.size()))
        return nullptr;
    return watchers[static_cast<size_t>(n)]->GetName();
}

int32_t NoticeboardEntry::PeopleCount() const
{
    // Counts places, not distinct people: a host who is also in players counts twice. A host, a
    // second name, two players and three watchers give 1 + 1 + 2 + 3 = 7.
    return (host ? 1 : 0) + (secondName ? 1 : 0) + static_cast<int32_t>(players.size()) +
           static_cast<int32_t>(watchers.size());
}

void NoticeboardEntry::ForgetName(const char* text)
{
    // Each child does the same for its own children, so the whole subtree is covered.
    for (const std::unique_ptr<NoticeboardEntry>& child : children)
        child->ForgetName(text);
    if (IsHost(text)) {
        // The host's name stays in place; closing the entry is what makes IsMember answer false
        // from here on.
        closed = true;
        if (players.empty())
            flagP = false;
    }
    if (!players.empty() && SameName(players.front()->GetName(), text))
        players.erase(players.begin());
    // RemoveWatcher takes one name per call and lowers the count, so the loop clears repeated
    // names and keeps the count right.
    while (RemoveWatcher(text)) {
    }
}

const char* NoticeboardEntry::KindName() const
{
    static constexpr const char* kClubNames[] = {"social club", "competitive club", "ladder", "competition",
                                                 "coached club"};
    static constexpr const char* kMatchNames[] = {"social match", "competitive match", "ladder match",
                                                  "competition match", "coached match"};
    // Guards the index into the five names; UnknownCategory is 5, one past the last.
    const bool knownCategory = category >= Social && category <= Coached;
    if (kind == Club)
        return knownCategory ? kClubNames[category] : "unknown club type";
    if (kind == MatchTable)
        return knownCategory ? kMatchNames[category] : "unknown match type";
    return "unknown entry type";
}

void NoticeboardEntry::AddChild(std::unique_ptr<NoticeboardEntry> child)
{
    if (!child)
        return;
    // Set whatever parent the constructor was given, so that GetRules falls back on the entry that
    // now owns the child.
    child->parent = this;
    // The binary search needs children already in order, so sortOrder must not change once an
    // entry is in the list. upper_bound places an equal entry after those present, which keeps the
    // order of arrival.
    const auto place =
        std::upper_bound(children.begin(), children.end(), child,
                         [](const std::unique_ptr<NoticeboardEntry>& a,
                            const std::unique_ptr<NoticeboardEntry>& b) { return a->SortsBefore(*b); });
    children.insert(place, std::move(child));
}

const char* NoticeboardEntry::EntryText() const
{
    // One buffer for all entries: a caller that needs two lines at once must copy the first.
    static std::string shared;
    // Indexed by the enum values, so the order of the letters is tied to Kind and Category. Entry
    // 7, a competitive club with flagP set, flagX clear and number -1, starts "7 cmpx -1 ".
    static constexpr char kKindLetters[] = {'t', 'c'};
    static constexpr char kCategoryLetters[] = {'s', 'm', 'l', 'e', 'C'};

    std::string text = std::to_string(identifier) + ' ';
    text += (kind == MatchTable || kind == Club) ? kKindLetters[kind] : '?';
    text += (category >= Social && category <= Coached) ? kCategoryLetters[category] : '?';
    text += flagP ? 'p' : 'n';
    text += flagX ? 'X' : 'x';
    text += ' ' + std::to_string(number) + ' ';
    text += description ? description.get() : kVoid;
    text += ' ';
    FString rules;
    // Writes the entry's own rules, not the inherited ones; a child without rules gets the marker
    // and still follows its parent after ParseText.
    rules.AppendEncodedText(rulesText ? rulesText.get() : kVoid);
    text += rules.GetText() ? rules.GetText() : "";
    text += ' ';
    text += NameText(host);
    text += ' ';
    if (kind == Club) {
        text += clubDate.AsString(false, true, true) + ' ' + std::to_string(clubSize) + ' ';
        text += clubMode == 0 ? 'k' : clubMode == 1 ? 'r' : '?';
    } else {
        text += NameText(secondName);
        text += ' ';
        for (const std::unique_ptr<TName>& player : players)
            text += std::string(player->GetName()) + ' ';
        // Written even when there are no players, because ParseText needs it to tell where the
        // watchers begin.
        text += '@';
        for (const std::unique_ptr<TName>& watcher : watchers)
            text += ' ' + std::string(watcher->GetName());
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    shared = std::move(text);
    return shared.c_str();
}

bool NoticeboardEntry::ParseText(const char* text)
{
    // An empty text would read as the buffer's "<null>" marker: nothing to read.
    if (text == nullptr || text[0] == '\0')
        return false;
    FString reader = FString::FromText(text);
    const auto word = [&reader]() -> std::string {
        // At the end of the text this yields an empty string, which is what stops the name loops
        // below.
        const char* next = reader.NextWord(' ');
        return next ? std::string(next) : std::string();
    };
    bool known = true;

    identifier = reader.ReadInt();
    sortOrder = identifier;

    const std::string letters = word();
    // A missing letter counts as '?', so a short word gives an unknown kind or category instead of
    // a read past its end.
    const char kindLetter = letters.size() > 0 ? letters[0] : '?';
    const char categoryLetter = letters.size() > 1 ? letters[1] : '?';
    kind = kindLetter == 'c' ? Club : kindLetter == 't' ? MatchTable : UnknownKind;
    switch (categoryLetter) {
    case 's':
        category = Social;
        break;
    case 'm':
        category = Competitive;
        break;
    case 'l':
        category = Ladder;
        break;
    case 'e':
        category = Competition;
        break;
    case 'C':
        category = Coached;
        break;
    default:
        category = UnknownCategory;
        break;
    }
    // Reading goes on after an unknown letter, so the entry is filled even when the result is
    // false. An unknown kind is read in the match layout, the branch EntryText also uses for it.
    known = kind != UnknownKind && category != UnknownCategory;
    flagP = letters.size() > 2 && letters[2] == 'p';
    flagX = letters.size() > 3 && letters[3] == 'X';

    number = reader.ReadInt();
    const std::string descriptionWord = word();
    // Must precede SetRules, whose match label, if there is one, replaces the description read
    // here.
    SetDescription(IsVoid(descriptionWord.c_str()) ? nullptr : descriptionWord.c_str());
    const char* rulesWord = reader.NextDecodedWord();
    SetRules(rulesWord ? std::string(rulesWord).c_str() : nullptr);
    SetHost(word().c_str());

    // AddPlayer and AddWatcher append, so names from before the parse would otherwise remain. The
    // children are not touched.
    players.clear();
    watchers.clear();
    watcherCount = 0;
    if (kind == Club) {
        const std::string date = word();
        if (!date.empty()) {
            clubDate.Parse(date.c_str());
            // A date takes two words, date and time, but "unknown" stands alone; reading a time
            // after it would swallow the club size.
            if (date != "unknown") {
                const std::string time = word();
                clubDate.Parse(time.c_str());
            }
        }
        clubSize = reader.ReadInt();
        const std::string mode = word();
        // Any other word becomes 2, which EntryText writes as '?' and which comes back here as 2.
        clubMode = mode == "k" ? 0 : mode == "r" ? 1 : 2;
    } else {
        SetSecondName(word().c_str());
        // Stops at the '@', or at the end of the text if there is none; in that case the watcher
        // loop finds nothing.
        for (std::string name = word(); !name.empty() && name != "@"; name = word())
            AddPlayer(name.c_str());
        for (std::string name = word(); !name.empty(); name = word())
            AddWatcher(name.c_str());
    }
    return known;
}

bool NoticeboardEntry::Save(IDF& document, const char* section) const
{
    const std::string name = std::to_string(identifier);
    const char* text = EntryText();
    // The length includes the terminating zero. The text must be handed over before the children
    // are saved, since their EntryText calls overwrite the shared buffer.
    document.SetInSection(section, name.c_str(), 1, text,
                          static_cast<uint32_t>(std::char_traits<char>::length(text) + 1));
    for (const std::unique_ptr<NoticeboardEntry>& child : children)
        child->Save(document, section);
    // The children's results can be ignored above, because they report the state of this same
    // document.
    return !document.IsBad();
}
