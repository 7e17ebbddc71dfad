#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/datetime.h"

class IDF;

// A name element of a noticeboard's lists: two owned texts, the first a person's name.
class TName
{
public:
    explicit TName(const char* name, const char* extra = nullptr);
    TName(const TName&) = delete;
    TName& operator=(const TName&) = delete;

    const char* GetName() const { return name.get(); }
    const char* GetExtra() const { return extra.get(); }

private:
    std::unique_ptr<char[]> name;
    std::unique_ptr<char[]> extra;
};

// One entry of a noticeboard of matches and clubs. Here it holds the rules text of the
// next match, which the board view hands to every game it starts.
class NoticeboardEntry
{
public:
    enum Kind : int32_t
    {
        MatchTable = 0,
        Club = 1,
        UnknownKind = 2,
    };
    enum Category : int32_t
    {
        Social = 0,
        Competitive = 1,
        Ladder = 2,
        Competition = 3,
        Coached = 4,
        UnknownCategory = 5,
    };

    NoticeboardEntry(NoticeboardEntry* parent = nullptr, int32_t value = 0, const char* hostPlayer = nullptr,
                     int32_t kind = MatchTable, int32_t category = Social, const char* rulesText = nullptr,
                     const char* secondPlayer = nullptr);
    ~NoticeboardEntry();
    NoticeboardEntry(const NoticeboardEntry&) = delete;
    NoticeboardEntry& operator=(const NoticeboardEntry&) = delete;

    // ---- rules
    // A copy of the text, or none for "<void>" (any case); the rules' match label, when
    // they have one, becomes the description.
    void SetRules(const char* text);
    // Its own rules text, else the parent's, else null.
    const char* GetRules() const;
    int32_t RulesPoints() const; // the number of points of the rules; 0 without rules
    bool RulesDominoes() const;  // the domino flag
    bool RulesFlagR() const;     // rule R

    void SetDescription(const char* text);
    const char* GetDescription() const { return description.get(); }

    // ---- names
    void SetHost(const char* text);
    const char* GetHost() const;
    void SetSecondName(const char* text);
    const char* GetSecondName() const;
    void AddPlayer(const char* text);
    void AddWatcher(const char* text);
    bool RemovePlayer(const char* text);
    bool RemoveWatcher(const char* text);
    bool IsHost(const char* text) const;
    bool HasPlayer(const char* text) const;
    bool HasWatcher(const char* text) const;
    bool IsMember(const char* text) const;
    const char* NthPlayer(int32_t n) const;
    const char* NthWatcher(int32_t n) const;
    int32_t PeopleCount() const;
    int32_t WatcherCount() const { return watcherCount; }
    // Forgets a person here and in every child.
    void ForgetName(const char* text);

    const char* KindName() const;

    // ---- tree
    // Takes the entry; kept in sort order.
    void AddChild(std::unique_ptr<NoticeboardEntry> child);
    const std::vector<std::unique_ptr<NoticeboardEntry>>& Children() const { return children; }
    NoticeboardEntry* GetParent() const { return parent; }
    bool SameEntry(const NoticeboardEntry& other) const { return identifier == other.identifier; }
    bool SortsBefore(const NoticeboardEntry& other) const { return sortOrder < other.sortOrder; }

    // ---- text form
    // The entry as one line (see ParseText); valid until the next call on any entry.
    const char* EntryText() const;
    // Reads the text form into the entry; false for an unknown kind or category.
    bool ParseText(const char* text);
    // The text form as a text value named by the identifier in the section, then each
    // child's; true unless the document is bad.
    bool Save(IDF& document, const char* section) const;

    int32_t kind = MatchTable;
    int32_t category = Social;
    int32_t number = -1;
    bool flagP = false;
    bool flagX = false;
    bool closed = false;
    DateTime clubDate;
    int32_t clubSize = 32;
    int32_t clubMode = 0; // 0 'k', 1 'r', 2 other
    int32_t value = 0;
    int32_t extra1 = 80;
    int32_t extra2 = 40;
    int32_t identifier = 0;
    int32_t sortOrder = 0;

private:
    NoticeboardEntry* parent = nullptr;
    std::unique_ptr<char[]> description;
    std::unique_ptr<char[]> rulesText;
    std::unique_ptr<TName> host;
    std::unique_ptr<TName> secondName;
    std::vector<std::unique_ptr<TName>> players;
    std::vector<std::unique_ptr<TName>> watchers;
    int32_t watcherCount = 0;
    std::vector<std::unique_ptr<NoticeboardEntry>> children;
};
