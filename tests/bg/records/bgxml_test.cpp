/*
 * Exports a backgammon match, with or without the game in progress, and checks that the XML is
 * well-formed and says what it should. A fixture sets up one match and one game with four records,
 * with markup characters in some names and texts. The tests may then change times or names, export
 * to text, to a file or to a chunk tree, and either search the raw XML or read it back with a
 * strict parser.
 */
#include "bg/records/bgxml.h"

#include <gtest/gtest.h>

#include <vector>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/character.h"
#include "bg/records/bgmatch.h"
#include "common/idf.h"
#include "platform/encoding.h"
#include "support/xml_check.h"
#include "tests/bg/records/records_support.h"

using namespace records_test;

namespace {

// The strict parser's word on a document; why says what it found wrong.
bool WellFormed(const std::string& xml, std::string& why)
{
    const test_support::XmlReading reading = test_support::ParseXml(xml);
    why = reading.error;
    // The encoding is looked at only after a good parse, which keeps the parser's own error from
    // being overwritten; a wrong one fills why and so counts as a failure too.
    if (reading.ok && reading.encoding != "ISO-8859-1")
        why = "declared encoding " + reading.encoding;
    return reading.ok && why.empty();
}

class ExportedMatch : public testing::Test
{
protected:
    // Leaves four records in the game: 0 a position, 1 a double, 2 a play, 3 a win. The tests rely
    // on these numbers. GoogleTest builds a new fixture for each test, so changes made by one are
    // not seen by the next.
    void SetUp() override
    {
        BackgammonRules rules;
        rules.blitz = true;
        rules.blitzMinutes = 3;
        rules.points = 5;
        match = BgMatch::ForPlayers(nullptr, "Ann<&>vBob1", &ann, &bob, 5);
        match->SetRules(rules.GetRulesString());
        // Times are stored on a clock that starts kUnixEpochOffset before the Unix one; the export
        // subtracts it, so this start appears as 1000.
        match->SetStartTime(kUnixEpochOffset + 1000);

        game.SetPlayers(0x1A2B, &ann, &bob, true);
        Board board;
        board.GetDice().SetDice(3, 1); // player 1 starts
        game.AddPosition(board, "a <b> & c", false);
        game.AddEvent(CubeDoubled, &ann, 1);
        BackgammonMove play(board.GetDice(), 0, 0);
        play.AddStep(7, 4, false, nullptr);
        play.AddStep(5, 4, false, nullptr);
        game.Append(BgBoard::ForMove(play, "Ann"));
        game.AddEvent(GameWonSingle, &bob, 1);
    }

    // The match and the game are handed pointers to these two, so they are declared first: members
    // are destroyed in reverse order and the characters go last.
    Character ann{"Ann <&>", true, 0, 0, Hardest};
    Character bob{"Bob", false, 1, 1, Hard};
    std::unique_ptr<BgMatch> match;
    BgGame game{nullptr, 2};
};

TEST_F(ExportedMatch, MatchAndGameInProgressMakeOneWellFormedDocument)
{
    const std::string xml = MatchXmlText(*match, &game);
    std::string why;
    EXPECT_TRUE(WellFormed(xml, why)) << why << "\n" << xml;
    EXPECT_EQ(xml.find("<!DOCTYPE"), std::string::npos);
    EXPECT_NE(xml.find("\r\n<gaml>\r\n"), std::string::npos);

    EXPECT_NE(
        xml.find("<match id=\"Ann&lt;&amp;&gt;vBob1\" name=\"Backgammon\" type=\"Matchplay\" points=\"5\" "
                 "start=\"1000\""),
        std::string::npos)
        << xml;
    // Neither the match nor the game has an end time yet, so the attribute is left out altogether.
    EXPECT_EQ(xml.find(" end="), std::string::npos);
    // The rules of a blitz match begin with its minutes.
    const size_t rules = xml.find("rules=\"");
    ASSERT_NE(rules, std::string::npos);
    EXPECT_EQ(xml.substr(rules + 7, 9), "BlitzTime");

    EXPECT_NE(xml.find("<CurrentGame>"), std::string::npos);
    // No start time known: no start in the element's name.
    EXPECT_NE(xml.find("<game id=\"2\" seed=\"0x00001A2B\" >"), std::string::npos) << xml;
    EXPECT_NE(xml.find("name=\"Ann &lt;&amp;&gt;\""), std::string::npos);
    EXPECT_NE(xml.find("engine=\"BasicEngine\""), std::string::npos);

    // One item per record that has a text: the position carries no play, so three.
    EXPECT_NE(
        xml.find(
            "<player id=\"2\">\r\n            <data id=\"1\" class=\"move\">Ann &lt;&amp;&gt; doubles to "
            "2</data>"),
        std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<data id=\"2\" class=\"move\">(3,1) 8-5,6-5</data>"), std::string::npos);
    EXPECT_NE(xml.find("<data id=\"3\" class=\"move\">Bob wins</data>"), std::string::npos);
    EXPECT_EQ(xml.find("<data id=\"4\""), std::string::npos);
    EXPECT_EQ(xml.find("a <b>"), std::string::npos);
}

TEST_F(ExportedMatch, ItemsNameThePlayerToMoveAtTheirRecord)
{
    IDF document;
    ASSERT_TRUE(BuildMatchXml(document, *match, &game));
    const IDF::Chunk* const element = document.Root()->Find("CurrentGame")->FirstChild();
    ASSERT_NE(element, nullptr);
    std::vector<std::string> items;
    // A chunk's name holds the element name together with its attributes, so children are picked
    // by the start of the name, and the whole name then shows the player.
    for (const IDF::Chunk* child = element->FirstChild(); child; child = child->GetNext())
        if (std::string(child->GetName()).rfind("player id=", 0) == 0)
            items.push_back(child->GetName());
    // Record 0 is a position without a play and gives no item; records 1 and 2 follow
    // one position (player 2 to move), record 3 follows two. Counting the items instead
    // of the records would name players 1, 2, 2. Items keep their shared name.
    const std::vector<std::string> expected{"player id=\"2\"", "player id=\"2\"", "player id=\"1\""};
    EXPECT_EQ(items, expected);
}

TEST_F(ExportedMatch, TimesOfAFinishedGameAndMatchAreWritten)
{
    // Game times are written as eight hex digits and match times in decimal, both counted from the
    // Unix epoch: 0x10 becomes 0x00000010 and 2000 stays 2000.
    game.SetStartTime(kUnixEpochOffset + 0x10);
    game.SetEndTime(kUnixEpochOffset + 0xABCDEF);
    match->SetEndTime(kUnixEpochOffset + 2000);
    const std::string xml = MatchXmlText(*match, &game);
    EXPECT_NE(xml.find("<game id=\"2\" seed=\"0x00001A2B\" start=\"0x00000010\" end=\"0x00ABCDEF\" >"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("end=\"2000\""), std::string::npos);
    std::string why;
    EXPECT_TRUE(WellFormed(xml, why)) << why;
}

TEST_F(ExportedMatch, WithoutAGameInProgressOnlyTheMatchIsWritten)
{
    const std::string path = ScratchPath("match.xml");
    ASSERT_TRUE(ExportMatchXml(path.c_str(), *match, nullptr));
    const std::string xml = ReadAll(path);
    EXPECT_EQ(xml.find("CurrentGame"), std::string::npos);
    std::string why;
    EXPECT_TRUE(WellFormed(xml, why)) << why;
    // A path in a folder that does not exist makes the export return false.
    EXPECT_FALSE(ExportMatchXml((testing::TempDir() + "no/such/folder/m.xml").c_str(), *match, nullptr));
}

// A name may hold any byte: the export stays well-formed, and the parser reads the
// name back as its Windows-1252 characters (control characters, which XML cannot
// hold, as '?'; tab, line feed and carriage return as they are).
TEST_F(ExportedMatch, NamesWithEveryByteParseBackAsTheirCharacters)
{
    std::string name;
    // Zero is left out because the name is passed as a C string, which would end there.
    for (int c = 1; c < 256; ++c)
        name += char(c);
    std::string shown;
    for (const char c : name) {
        // Plain char may be signed, and byte 0x81 would then be -127: it would pass as a control
        // character below 0x20 and match none of the undefined codes.
        const unsigned char u = static_cast<unsigned char>(c);
        const bool undefined = u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
        shown += (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || undefined ? '?' : c;
    }
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in the ISO-8859-1 the
    // document declares, so the raw byte would not read back as expected here.
    const std::string expected = platform::Cp1252ToUtf8(shown);
    ann.SetName(name.c_str());
    match->SetIdentifier(name.c_str());
    game.Append(BgBoard::ForEventByName(CubeDoubled, name.c_str(), 1));
    const std::string xml = MatchXmlText(*match, &game);
    const test_support::XmlReading reading = test_support::ParseXml(xml);
    ASSERT_TRUE(reading.ok) << reading.error;
    EXPECT_EQ(reading.encoding, "ISO-8859-1");
    int players = 0;
    bool sawDouble = false;
    for (const test_support::XmlElement& element : reading.elements) {
        if (element.name == "match") {
            EXPECT_EQ(element.attributes.at("id"), expected);
        }
        // Items in the game are player elements too, but without a name; testing for the attribute
        // leaves the two real players, and the count picks the first, Ann.
        if (element.name == "player" && element.attributes.count("name") && players++ == 0) {
            EXPECT_EQ(element.attributes.at("name"), expected);
        }
        if (element.name == "data" && element.text == expected + " doubles to 2")
            sawDouble = true;
    }
    EXPECT_EQ(players, 2);
    EXPECT_TRUE(sawDouble) << xml;
}

} // namespace
