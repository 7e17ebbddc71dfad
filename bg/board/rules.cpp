/*
 * Keeps the settings of a match and converts them to and from a one-line text, and out to a
 * description, a list of rule names, an IDF section and the subset a board needs. The text is a
 * run of blank-separated fields read back strictly by position, so writer and reader must keep the
 * same field order. One field packs the switches as single letters, with rule flags, match kind,
 * start variant and display style sharing that one word. Reading first clears most switches and
 * then turns on those whose letters appear. The text getters build into a local string and move it
 * into a mutable member, so even these const calls change the object and must not run at the same
 * time on one instance.
 */
#include "bg/board/rules.h"

#include <cstring>
#include <string_view>

#include "bg/board/board.h"

namespace {

// The position of a letter is its StartVariant value: 'x' is 0 and 'G' is 4, Nackgammon.
// Reordering would change the meaning of texts already written. A new letter must be unused by the
// flags, the style and the kinds too, as they all stand in the same word.
constexpr char kVariantLetters[] = "xyYXGOklz";
// Position is the MatchKind value, so 'L' is 2, LadderMatch; the last letter also serves as the
// fallback of KindLetter.
constexpr char kKindLetters[] = "KILJMN";

// Indexed by MatchKind; Describe uses the last entry for a kind outside 0-5.
const char* const kKindWords[] = {"social", "competitive", "ladder", "competition", "coached", "social"};

// Any kind outside the table is written as 'N'.
char KindLetter(int32_t kind)
{
    return kind >= SocialMatch && kind <= CoachedMatch ? kKindLetters[kind] : 'N';
}

// Names travel inside a blank-separated text: a blank becomes '*' and a '*' the byte 0xA3.
void AppendEncoded(std::string& out, const std::optional<std::string>& text)
{
    // A missing name still needs a visible word. Writing nothing would let the reader skip the
    // blanks and take the next field, a level, for the name.
    if (!text) {
        out += "<void>";
        return;
    }
    if (text->empty()) {
        out += "<null>";
        return;
    }
    for (const char c : *text) {
        if (c == ' ')
            out += '*';
        else if (c == '*')
            out += '\xA3';
        else
            out += c;
    }
}

std::string Decoded(std::string_view word)
{
    // One pass with else-if keeps the two replacements apart: a '*' restored from 0xA3 is not
    // looked at again and so does not turn into a blank. "Big*Al" becomes "Big Al".
    std::string out(word);
    for (char& c : out) {
        if (c == '*')
            c = ' ';
        else if (c == '\xA3')
            c = '*';
    }
    return out;
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads blank-separated words from a text, leaving a missing word empty.
class WordReader
{
public:
    // Only a view is kept, so the characters must outlive the reader and the words it hands out.
    explicit WordReader(std::string_view text) : text_(text) {}

    std::string_view Next()
    {
        while (pos_ < text_.size() && IsSeparator(text_[pos_]))
            ++pos_;
        // At the end of the text start equals the size, which substr accepts, so further calls
        // keep returning an empty word.
        const size_t start = pos_;
        while (pos_ < text_.size() && !IsSeparator(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // A decimal number with an optional sign; -1 when the word holds no digit.
    int32_t NextInt()
    {
        // The word is consumed whether or not it is a number, which keeps the following fields in
        // place. Reading stops at the first character that is not a digit: "12x" gives 12.
        const std::string_view word = Next();
        size_t i = 0;
        bool negative = false;
        if (i < word.size() && word[i] == '-') {
            negative = true;
            ++i;
        }
        // Unsigned arithmetic lets an overlong number wrap instead of running into signed
        // overflow; it also carries values above the int32_t range through to the seed.
        uint32_t value = 0;
        bool digits = false;
        for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
            value = value * 10 + static_cast<uint32_t>(word[i] - '0');
            digits = true;
        }
        if (!digits)
            return -1;
        return static_cast<int32_t>(negative ? 0u - value : value);
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Folds only the ASCII letters, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::optional<std::string> ReadName(std::string_view word)
{
    // Both an absent word and the marker, in upper or lower case, mean that there is no name, and
    // the getters then return null.
    if (word.empty() || EqualsIgnoringCase(word, "<void>"))
        return std::nullopt;
    return Decoded(word);
}

// Keeps null apart from an empty string: null becomes no value, while "" is stored as an empty
// text.
std::optional<std::string> Copy(const char* text)
{
    if (!text)
        return std::nullopt;
    return std::string(text);
}

} // namespace

BackgammonRules::BackgammonRules()
{
    SetDefaults();
}

BackgammonRules::BackgammonRules(const BackgammonRules& other) = default;
BackgammonRules& BackgammonRules::operator=(const BackgammonRules& other) = default;
BackgammonRules::~BackgammonRules() = default;

BackgammonRules BackgammonRules::FromRulesString(const char* text)
{
    // The constructor has already set the defaults and the result of the parse is ignored, so a
    // null text, or one under seven characters, yields the default rules.
    BackgammonRules rules;
    rules.SetRulesString(text, true);
    return rules;
}

void BackgammonRules::SetDefaults()
{
    // Kind and label belong to the match and survive a reset; all the other settings, names and
    // seed included, go back to fixed values.
    const int32_t kind = matchKind;
    const std::optional<std::string> label = matchLabel_;
    generalOption = true;
    points = 9;
    blitzMinutes = 1;
    player1Level = Hardest;
    player2Level = Hardest;
    dominoes = false;
    doubling = true;
    jacoby = false;
    crawford = true;
    analysis = true;
    fiveCheckerLimit = false;
    sameDice = false;
    normalOrientation = true;
    flipBoard = false;
    highlightDefaultDie = false;
    playerNames = true;
    hints = true;
    undo = true;
    flagR = false;
    pointNumbers = false;
    autoMove = true;
    highlightDestination = true;
    singleClick = true;
    soundEffects = true;
    animation = true;
    flag1 = false;
    blitz = false;
    player1Computer = false;
    player2Computer = true;
    beavers = true;
    challenge = false;
    noRollWhenBlocked = true;
    manualDice = false;
    manualSeed = false;
    std::memset(customVariantName, 0, sizeof customVariantName);
    player1Name_ = "Bashful";
    player2Name_ = "Automaton";
    startVariant = Standard;
    matchKind = kind;
    matchLabel_ = label;
    seed = 0;
}

void BackgammonRules::AppendStyle(std::string& out) const
{
    // The one table behind both GetStyleString and the style part of GetRulesString. Each letter
    // needs its case in SetStyleString, or the option is lost on reading.
    const std::pair<bool, char> options[] = {
        {normalOrientation, 'r'},    {flipBoard, 'f'},   {pointNumbers, 'p'},      {autoMove, 'a'},
        {highlightDestination, 'h'}, {singleClick, 's'}, {soundEffects, 'E'},      {animation, 'A'},
        {highlightDefaultDie, 'F'},  {playerNames, 'P'}, {noRollWhenBlocked, 'e'},
    };
    for (const auto& [on, letter] : options)
        if (on)
            out += letter;
}

const char* BackgammonRules::GetRulesString() const
{
    // The prefix is seven characters long, the number that SetRulesString skips. With the defaults
    // the whole text is "Rules: 9 cobCHuiKxrahsEAPe Bashful Automaton 0 0 ft 1 0": points,
    // letters, two names, two levels, the computer flags, blitz minutes and seed.
    std::string out = "Rules: ";
    out += std::to_string(points);
    out += ' ';
    // Order within the table only affects how the text looks, as the reader takes letters in any
    // order; each letter must match a case in SetRulesString.
    const std::pair<bool, char> flags[] = {
        {blitz, 'B'},         {dominoes, 'd'},   {doubling, 'c'}, {jacoby, 'j'},   {fiveCheckerLimit, '5'},
        {generalOption, 'o'}, {beavers, 'b'},    {crawford, 'C'}, {sameDice, 'D'}, {hints, 'H'},
        {undo, 'u'},          {analysis, 'i'},   {flagR, 'R'},    {flag1, '1'},    {challenge, 'Q'},
        {manualDice, 'm'},    {manualSeed, 'g'},
    };
    for (const auto& [on, letter] : flags)
        if (on)
            out += letter;
    out += KindLetter(matchKind);
    // A value outside the enum writes no letter and is read back as Standard. For CustomVariant
    // only the letter 'z' goes out; customVariantName is not part of the text.
    if (startVariant >= Standard && startVariant <= CustomVariant)
        out += kVariantLetters[startVariant];
    AppendStyle(out);
    out += ' ';
    AppendEncoded(out, player1Name_);
    out += ' ';
    AppendEncoded(out, player2Name_);
    out += ' ';
    out += std::to_string(player1Level);
    out += ' ';
    out += std::to_string(player2Level);
    out += ' ';
    // Two letters form one word, player 1 first: "ft" means that only player 2 is a computer.
    out += player1Computer ? 't' : 'f';
    out += player2Computer ? 't' : 'f';
    out += ' ';
    out += std::to_string(blitzMinutes);
    out += ' ';
    out += std::to_string(seed);
    text_ = std::move(out);
    return text_.c_str();
}

bool BackgammonRules::SetRulesString(const char* text, bool withStyle)
{
    // Leaves the rules untouched. The length check also keeps the substr(7) below within the text;
    // the prefix itself is not compared.
    if (!text || std::strlen(text) < 7)
        return false;

    // Letters can only switch an option on, so what the text leaves out has to be cleared
    // beforehand. matchKind is not reset and keeps its value when no kind letter appears.
    dominoes = doubling = generalOption = jacoby = crawford = fiveCheckerLimit = false;
    sameDice = hints = undo = analysis = flagR = flag1 = blitz = beavers = false;
    manualDice = manualSeed = false;
    player1Computer = player2Computer = false;
    startVariant = Standard;

    // From here each read takes the next word, so the order of the calls is the format. A bad
    // points field is reported but does not stop the rest from being read.
    WordReader reader(std::string_view(text).substr(7));
    bool ok = true;
    const int32_t readPoints = reader.NextInt();
    // A text from a file or a link must not set a match of no points.
    if (readPoints >= 1)
        points = readPoints;
    else
        ok = false;
    // Copied into a string because SetStyleString needs a terminated text.
    const std::string letters(reader.Next());
    player1Name_ = ReadName(reader.Next());
    player2Name_ = ReadName(reader.Next());
    player1Level = reader.NextInt();
    player2Level = reader.NextInt();
    const std::string_view computers = reader.Next();
    // A missing or short word makes the player human.
    player1Computer = computers.size() > 0 && computers[0] == 't';
    player2Computer = computers.size() > 1 && computers[1] == 't';
    blitzMinutes = reader.NextInt();
    // The seed is unsigned but read through NextInt: 4000000000 comes back as a negative int32_t,
    // and the cast restores the same 32 bits.
    seed = static_cast<uint32_t>(reader.NextInt());

    // Without withStyle the display options of this object stay as they are, so rules can be taken
    // over without changing how the board looks.
    if (withStyle)
        SetStyleString(letters.c_str());

    for (const char c : letters) {
        switch (c) {
        case 'B':
            blitz = true;
            break;
        case 'd':
            dominoes = true;
            break;
        case 'c':
            doubling = true;
            break;
        case 'j':
            jacoby = true;
            break;
        case '5':
            fiveCheckerLimit = true;
            break;
        case 'o':
            generalOption = true;
            break;
        case 'b':
            beavers = true;
            break;
        case 'C':
            crawford = true;
            break;
        case 'D':
            sameDice = true;
            break;
        case 'H':
            hints = true;
            break;
        case 'u':
            undo = true;
            break;
        case 'i':
            analysis = true;
            break;
        case 'R':
            flagR = true;
            break;
        case '1':
            flag1 = true;
            break;
        case 'Q':
            challenge = true;
            break;
        case 'm':
            manualDice = true;
            break;
        case 'g':
            manualSeed = true;
            break;
        default: {
            // The offset in the table is the enum value. strchr also finds the terminator, hence
            // the test for '\0'. If several kind or variant letters occur, the last one of each
            // wins.
            if (const char* kind = std::strchr(kKindLetters, c); kind && c != '\0') {
                matchKind = static_cast<int32_t>(kind - kKindLetters);
            } else if (const char* variant = std::strchr(kVariantLetters, c); variant && c != '\0') {
                startVariant = static_cast<int32_t>(variant - kVariantLetters);
            } else {
                ok = false;
            }
        }
        }
    }
    return ok;
}

const char* BackgammonRules::GetStyleString() const
{
    std::string out;
    AppendStyle(out);
    text_ = std::move(out);
    return text_.c_str();
}

bool BackgammonRules::SetStyleString(const char* text)
{
    // No text means no change, and counts as success; the current style is kept.
    if (!text || !*text)
        return true;
    // As in SetRulesString, absent letters mean off, so these are cleared before reading.
    normalOrientation = flipBoard = pointNumbers = autoMove = highlightDestination = false;
    singleClick = soundEffects = animation = highlightDefaultDie = playerNames = noRollWhenBlocked = false;
    bool ok = true;
    // An unknown letter makes the result false, but the letters after it are still applied. A
    // blank ends the style.
    for (const char* p = text; *p && *p != ' '; ++p) {
        switch (*p) {
        case 'r':
            normalOrientation = true;
            break;
        case 'f':
            flipBoard = true;
            break;
        case 'p':
            pointNumbers = true;
            break;
        case 'a':
            autoMove = true;
            break;
        case 'h':
            highlightDestination = true;
            break;
        case 's':
            singleClick = true;
            break;
        case 'E':
            soundEffects = true;
            break;
        case 'A':
            animation = true;
            break;
        case 'F':
            highlightDefaultDie = true;
            break;
        case 'P':
            playerNames = true;
            break;
        case 'e':
            noRollWhenBlocked = true;
            break;
        default:
            ok = false;
        }
    }
    return ok;
}

const char* BackgammonRules::Describe() const
{
    // The result continues a sentence that ends in the article "a", so it starts with a blank or
    // with the 'n' of "an". Label "Open" with a ladder match gives "n Open ladder match of
    // backgammon (standard rules)" under the default options.
    std::string out;
    if (!matchLabel_) {
        out = " competitive";
    } else {
        const std::string& label = *matchLabel_;
        const char first = label.empty() ? '\0' : label[0];
        // strchr matches the terminator as well, so an empty label has to be excluded explicitly.
        if (std::strchr("aeiouAEIOU", first) && first != '\0')
            out += 'n';
        else if (label == "l" || label == "L")
            out += 'n';
        out += ' ';
        out += label;
        out += ' ';
        out += kKindWords[(matchKind >= 0 && matchKind <= 5) ? matchKind : 5];
    }
    out += " match of ";
    if (blitz)
        out += "blitz ";
    if (dominoes)
        out += "domino ";
    out += GetVariantName();
    out += ' ';
    out += IsStandardRules() ? "(standard rules)" : "(custom rules)";
    text_ = std::move(out);
    return text_.c_str();
}

void BackgammonRules::SetPlayer1Name(const char* name)
{
    player1Name_ = Copy(name);
}

const char* BackgammonRules::GetPlayer1Name() const
{
    return player1Name_ ? player1Name_->c_str() : nullptr;
}

void BackgammonRules::SetPlayer2Name(const char* name)
{
    player2Name_ = Copy(name);
}

const char* BackgammonRules::GetPlayer2Name() const
{
    return player2Name_ ? player2Name_->c_str() : nullptr;
}

void BackgammonRules::SetStartVariant(int32_t variant, const char* name)
{
    startVariant = variant;
    // The stored custom name changes only here; choosing another variant, or passing null, leaves
    // the previous one in place.
    if (variant == CustomVariant && name) {
        // The name may be shorter than the field, or longer: copy what fits and terminate.
        std::memset(customVariantName, 0, sizeof customVariantName);
        std::strncpy(customVariantName, name, sizeof customVariantName - 1);
    }
}

void BackgammonRules::SetMatchLabel(const char* label)
{
    matchLabel_ = Copy(label);
}

const char* BackgammonRules::GetMatchLabel() const
{
    return matchLabel_ ? matchLabel_->c_str() : nullptr;
}

bool BackgammonRules::IsStandardRules() const
{
    // sameDice has to agree with dominoes: both on or both off is standard, one without the other
    // is custom. The start variant, blitz and analysis play no part.
    return doubling && crawford && hints && undo && beavers && !jacoby && !fiveCheckerLimit &&
           sameDice == dominoes;
}

const char* BackgammonRules::GetVariantName() const
{
    switch (startVariant) {
    case Mylis:
        return "Mylis";
    case Fayles:
        return "Fayles";
    case Snake:
        return "Snake";
    case Nackgammon:
        return "Nackgammon";
    case Hypergammon:
        return "Hypergammon";
    case ReverseSnake:
        return "Reverse Snake";
    case Longgammon:
        return "Longgammon";
    // Covers Standard, CustomVariant and values outside the enum.
    default:
        return "backgammon";
    }
}

int BackgammonRules::CheckersPerSide() const
{
    return startVariant == Hypergammon ? 3 : 15;
}

const char* BackgammonRules::GetRulesList() const
{
    // Built into its own buffer, so the result survives a call of GetRulesString or Describe. The
    // defaults give "CrawfordRule,HintsAvailable,Cube,AnalysisAvailable,UndoAllowed,Beaver".
    std::string out;
    if (blitz) {
        out += "BlitzTime=\"";
        out += std::to_string(blitzMinutes);
        out += '"';
    }
    const std::pair<bool, const char*> names[] = {
        {dominoes, "Dominoes"},
        {jacoby, "JacobyRule"},
        {crawford, "CrawfordRule"},
        {hints, "HintsAvailable"},
        {doubling, "Cube"},
        {analysis, "AnalysisAvailable"},
        {fiveCheckerLimit, "Max5CountersPerPoint"},
        {undo, "UndoAllowed"},
        {sameDice, "UseSameDice"},
        {beavers, "Beaver"},
    };
    for (const auto& [on, name] : names) {
        if (!on)
            continue;
        // The comma depends on what is already there, so it also separates the blitz entry from
        // the first name.
        if (!out.empty())
            out += ',';
        out += name;
    }
    rulesList_ = std::move(out);
    return rulesList_.c_str();
}

bool BackgammonRules::WriteRulesSection(IDF::Chunk* chunk) const
{
    if (!chunk)
        return false;
    // The entry is written first so that the lookup has something to find; if Find still returns
    // null, nothing more is written and the caller gets false.
    chunk->SetString("Rules", "...");
    IDF::Chunk* section = chunk->Find("Rules");
    if (!section)
        return false;
    section->SetLong("Points", points);
    if (blitz)
        section->SetLong("BlitzTimer", blitzMinutes);
    // The same names as in GetRulesList; a change to one table belongs in the other. Options that
    // are off are left out, not written as "N".
    const std::pair<bool, const char*> names[] = {
        {dominoes, "Dominoes"},
        {jacoby, "JacobyRule"},
        {crawford, "CrawfordRule"},
        {hints, "HintsAvailable"},
        {doubling, "Cube"},
        {analysis, "AnalysisAvailable"},
        {fiveCheckerLimit, "Max5CountersPerPoint"},
        {undo, "UndoAllowed"},
        {sameDice, "UseSameDice"},
        {beavers, "Beaver"},
    };
    for (const auto& [on, name] : names)
        if (on)
            section->SetString(name, "Y");
    return true;
}

BoardRules BackgammonRules::GetBoardRules() const
{
    BoardRules board;
    // Readers test this mark before they trust the other fields, as SearchPosition::FromBoard does
    // for the five checker limit.
    board.present = true;
    board.startVariant = startVariant;
    board.fiveCheckerLimit = fiveCheckerLimit;
    board.jacoby = jacoby;
    board.sameDice = sameDice;
    board.highlightDefaultDie = highlightDefaultDie;
    board.manualDice = manualDice;
    board.dominoes = dominoes;
    board.doubling = doubling;
    board.pointNumbers = pointNumbers;
    // The board stores the opposite sense, so the flag is inverted here.
    board.reverseOrientation = !normalOrientation;
    board.flipBoard = flipBoard;
    board.playerNames = playerNames;
    return board;
}
