/*
 * Turns a match and, if given, its game in progress into a tree of IDF chunks, which the IDF class
 * then writes as XML text or as a file. BuildMatchXml is the common path: the match goes into the
 * root first, then the game into a holder chunk of its own. Attributes are made in two ways, as
 * flagged chunks for the match and as part of the chunk's name for the game and its items. A step
 * that fails returns false and may leave the tree half built, so both callers use a local document
 * that they drop.
 */
#include "bg/records/bgxml.h"

#include <cstdio>

#include "bg/board/rules.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "bg/records/playerrecord.h"
#include "common/idf.h"

namespace {

// Pads with zeros to eight upper-case digits, so 255 becomes 000000FF; the 0x prefix is up to the
// caller.
std::string Hex8(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

} // namespace

bool BgMatch::WriteXml(IDF::Chunk* chunk) const
{
    if (!chunk)
        return false;
    chunk->SetPlaceholder("match");
    IDF::Chunk* const element = chunk->Find("match");
    if (!element)
        return false;
    // Flags whichever chunk was added last, so it has to run directly after each attribute call.
    const auto flagLast = [element] {
        if (IDF::Chunk* const last = element->LastAdded())
            last->xmlTagRun = true;
    };
    element->SetStringAttribute("id", Identifier());
    flagLast();
    element->SetStringAttribute("name", "Backgammon");
    flagLast();
    element->SetStringAttribute("type", "Matchplay");
    flagLast();
    element->SetLongAttribute("points", matchLength);
    flagLast();
    // A stored time of 2177452860 gives 60 here. The match writes its times in decimal, the game
    // element below in hexadecimal.
    element->SetLongAttribute("start", int32_t(startTime - kUnixEpochOffset));
    flagLast();
    if (endSet) {
        element->SetLongAttribute("end", int32_t(endTime - kUnixEpochOffset));
        flagLast();
    }
    if (const char* const rules = GetRules()) {
        const BackgammonRules parsed = BackgammonRules::FromRulesString(rules);
        element->SetStringAttribute("rules", parsed.GetRulesList());
        flagLast();
    }
    // An empty section after the attributes writes nothing itself but makes the XML
    // writer close the start tag, which a run of attributes alone leaves open.
    element->Add(std::make_unique<IDF::Chunk>("attributesEnd", IDF::Section, nullptr, 0));
    return true;
}

bool BgGame::WriteXml(IDF::Chunk* chunk) const
{
    if (!chunk)
        return false;
    std::string name =
        "game id=\"" + std::to_string(gameNumber) + "\" seed=\"0x" + Hex8(uint32_t(seed)) + "\"";
    if (startKnown)
        name += " start=\"0x" + Hex8(startTime - kUnixEpochOffset) + "\"";
    if (endKnown)
        name += " end=\"0x" + Hex8(endTime - kUnixEpochOffset) + "\"";
    chunk->SetPlaceholder(name.c_str());
    IDF::Chunk* const element = chunk->Find(name.c_str());
    if (!element)
        return false;
    // The name carries the attributes too, but an XML end tag may hold only the element name.
    element->closeTagFirstWord = true;
    element->xmlTagRun = true;

    if (player1 && player2) {
        for (const auto& [player, tag] : {std::pair{player1, "1"}, std::pair{player2, "2"}}) {
            if (!player->Save(element, tag))
                return false;
            if (IDF::Chunk* const last = element->LastAdded())
                last->xmlTagRun = true;
        }
    }
    // Has to be set before the loop, since the items of one player share the same name.
    element->allowDuplicates = true;

    int k = 0;
    for (int i = 0; i < RecordCount(); ++i) {
        const std::string text = records[size_t(i)]->PlayText();
        if (text.empty())
            continue;
        // Counts only records with a text: if the second of three has none, the data ids are 1 and
        // 2, while the player still follows from the record index.
        ++k;
        // The player is the one to move at this record, whatever records gave no item.
        const std::string itemName = "player id=\"" + std::to_string(1 + PlayerToMoveAfter(i)) + "\"";
        element->SetPlaceholder(itemName.c_str());
        // Taken as the last added chunk because the name is not unique; a search by name could
        // give an earlier item of the same player.
        IDF::Chunk* const item = element->LastAdded();
        if (!item)
            return false;
        item->closeTagFirstWord = true;
        item->xmlTagRun = true;
        // The move text is a value of its own, so that the writer escapes it.
        const std::string dataName = "data id=\"" + std::to_string(k) + "\" class=\"move\"";
        item->SetString(dataName.c_str(), text.c_str());
        if (IDF::Chunk* const data = item->LastAdded())
            data->closeTagFirstWord = true;
    }
    return true;
}

bool BuildMatchXml(IDF& document, const BgMatch& match, const BgGame* gameInProgress)
{
    IDF::Chunk* const root = document.IsBad() ? nullptr : document.Root();
    if (!root || !match.WriteXml(root))
        return false;
    if (gameInProgress) {
        root->SetPlaceholder("CurrentGame");
        IDF::Chunk* const holder = root->Find("CurrentGame");
        if (!holder || !gameInProgress->WriteXml(holder))
            return false;
    }
    return true;
}

std::string MatchXmlText(const BgMatch& match, const BgGame* gameInProgress)
{
    IDF document;
    if (!BuildMatchXml(document, match, gameInProgress))
        return std::string();
    return document.XmlForm("gaml", nullptr);
}

bool ExportMatchXml(const char* fileName, const BgMatch& match, const BgGame* gameInProgress)
{
    IDF document;
    // The order matters: the file is not touched unless there is a name and the whole document has
    // been built.
    return fileName && BuildMatchXml(document, match, gameInProgress) &&
           document.WriteXml(fileName, "gaml", nullptr);
}
