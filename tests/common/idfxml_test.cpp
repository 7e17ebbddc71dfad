/*
 * Pins down, character for character, the XML text that IDF and IDF::Chunk write. The chunk tests
 * build a chunk or a small tree in memory, render it through the Xml helper and mostly compare the
 * whole string, so spaces and line ends count. The document tests go through XmlForm, whose
 * expected text ends lines with \r\n where a chunk alone ends them with \n. The last test writes a
 * file and compares its bytes with what XmlForm returns.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/idf.h"

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

std::string Xml(const IDF::Chunk& chunk, int indent = 3)
{
    std::string out;
    chunk.WriteXml(out, indent);
    return out;
}

TEST(IdfXmlTest, ElementValues)
{
    struct Case
    {
        const char* what;
        int32_t type;
        std::vector<int32_t> values;
        std::string xml;
    };
    // Longs carry no Type element, while the other types put their number in one. Shorts are
    // printed as 16-bit patterns in hex, so -2 gives 0xfffe. After the ninth long comes a line
    // break and the indent, even when only the closing tag follows.
    const Case cases[] = {
        {"longs in signed decimal", IDF::Longs, {3, -2}, "   <N>3,-2</N>\n"},
        {"shorts with their type", IDF::Shorts, {3, -2}, "   <N><Type>3</Type>0x0003,0xfffe</N>\n"},
        {"bools", IDF::Bools, {1, 0, 1}, "   <N><Type>6</Type>t,f,t</N>\n"},
        {"bytes", IDF::Bytes, {-1, 2}, "   <N><Type>2</Type>-1, 2</N>\n"},
        {"nine longs break behind the last",
         IDF::Longs,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         "   <N>1,2,3,4,5,6,7,8,9\n   </N>\n"},
        {"ten longs", IDF::Longs, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "   <N>1,2,3,4,5,6,7,8,9\n   10</N>\n"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> raw;
        const size_t size = c.type == IDF::Longs ? 4 : c.type == IDF::Shorts ? 2 : 1;
        for (const int32_t v : c.values) {
            const size_t at = raw.size();
            raw.resize(at + size);
            // Copies the first bytes of the value in memory, which relies on a little-endian host:
            // -2 as a short is stored as fe ff and printed as 0xfffe.
            std::memcpy(raw.data() + at, &v, size);
        }
        const IDF::Chunk chunk("N", c.type, raw.data(), uint32_t(raw.size()));
        EXPECT_EQ(Xml(chunk), c.xml) << c.what;
    }
}

TEST(IdfXmlTest, ByteArraysAreWrittenWhole)
{
    std::vector<unsigned char> bytes(50, 1);
    const IDF::Chunk chunk("B", IDF::Bytes, bytes.data(), 50);
    // Neither the name B nor the type number 2 contains the digit 1, so each 1 found in the text
    // stands for one array element.
    const std::string xml = Xml(chunk, 0);
    size_t ones = 0;
    for (size_t at = xml.find('1'); at != std::string::npos; at = xml.find('1', at + 1))
        ++ones;
    EXPECT_EQ(ones, 50u);
}

TEST(IdfXmlTest, PlaceholderElementWithElementChildren)
{
    IDF::Chunk games("games", IDF::String, "...", 0);
    games.SetInt("count", 2);
    games.SetString("venue", "club");
    EXPECT_EQ(Xml(games), "   <games>\n"
                          "      <count>2</count>\n"
                          "      <venue>club</venue>\n"
                          "   </games>\n");
}

TEST(IdfXmlTest, AttributeRunClosesTheStartTag)
{
    IDF doc;
    IDF::Chunk* const match = doc.Root()->PlaceholderChild("match");
    match->SetStringAttribute("id", "3");
    // LastAdded has to be asked right after each setter, because the next setter adds another
    // child. Here id and points get the flag and rules does not, and the start tag closes once,
    // behind rules.
    match->LastAdded()->xmlTagRun = true;
    match->SetIntAttribute("points", 5);
    match->LastAdded()->xmlTagRun = true;
    match->SetStringAttribute("rules", "abc");
    // The root writes no tag of its own but ends with the indent, which in XmlForm lands before
    // the closing root tag.
    EXPECT_EQ(Xml(*doc.Root()), "   <match id=\"3\" points=\"5\" rules=\"abc\" >\n"
                                "   </match>\n"
                                "   ");
}

TEST(IdfXmlTest, CloseTagUsesTheFirstWordOfTheName)
{
    // With size 0 the text Jo is still written in full, so a string's length need not be passed.
    IDF::Chunk player("player id=\"2\"", IDF::String, "Jo", 0);
    player.closeTagFirstWord = true;
    EXPECT_EQ(Xml(player), "   <player id=\"2\">Jo</player>\n");
    player.closeTagFirstWord = false;
    EXPECT_EQ(Xml(player), "   <player id=\"2\">Jo</player id=\"2\">\n");
}

TEST(IdfXmlTest, AttributeStyleElementsAndSelfClosing)
{
    IDF::Chunk game("game", IDF::String, "...", 0);
    game.xmlTagRun = true;
    game.SetPlaceholderAttribute("move");
    // Having an attribute of its own, move is written as an element inside game, not as a name
    // with a quoted value like note below.
    IDF::Chunk* const move = game.LastAdded();
    move->SetIntAttribute("die", 4);
    move->xmlSelfClose = true;
    // An attribute without attribute children and nothing to say stays well-formed.
    IDF::Chunk empty("note", IDF::String, "...", 0);
    empty.isAttribute = true;
    EXPECT_EQ(Xml(empty), "note=\"\" ");
    EXPECT_EQ(Xml(game), "   <game ><move die=\"4\"  />\n   </game>\n");
}

TEST(IdfXmlTest, TextsAreEscaped)
{
    IDF::Chunk name("name", IDF::String, "Tom & \"Jerry\" <3> \x80uro \x93quoted\x94", 0);
    // Bytes 0x80, 0x93 and 0x94 are read as Windows-1252, which gives the code points 8364, 8220
    // and 8221.
    EXPECT_EQ(Xml(name, 0),
              "<name>Tom &amp; &quot;Jerry&quot; &lt;3&gt; &#8364;uro &#8220;quoted&#8221;</name>\n");
    IDF::Chunk parent("p", IDF::String, "...", 0);
    // Tab, line feed and carriage return become numeric references, while 0x01 and 0x1f each turn
    // into a question mark.
    parent.SetStringAttribute("who", "a\"b&c\tx\ny\rz\x01\x1f.");
    EXPECT_EQ(Xml(parent, 0), "<p who=\"a&quot;b&amp;c&#9;x&#10;y&#13;z??.\" </p>\n");
}

TEST(IdfXmlTest, DocumentFrame)
{
    IDF doc;
    doc.Root()->SetInt("n", 1);
    EXPECT_EQ(doc.XmlForm(nullptr, nullptr), std::string(kDeclaration) + "   <n>1</n>\r\n   ");
    EXPECT_EQ(doc.XmlForm("gaml", nullptr),
              std::string(kDeclaration) + "<gaml>\r\n   <n>1</n>\r\n   </gaml>");
    EXPECT_EQ(doc.XmlForm("gaml", "SYSTEM \"gaml.dtd\""),
              std::string(kDeclaration) +
                  "<!DOCTYPE gaml SYSTEM \"gaml.dtd\">\r\n<gaml>\r\n   <n>1</n>\r\n   </gaml>");
}

TEST(IdfXmlTest, WriteReportsFailureAndReplacesOnlyWhenWritten)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("varnley_idfxml_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "match.xml").string();
    IDF doc;
    doc.Root()->SetString("venue", "club");
    EXPECT_FALSE(doc.WriteXml(nullptr, "gaml", nullptr));
    ASSERT_TRUE(doc.WriteXml(path.c_str(), "gaml", nullptr));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), doc.XmlForm("gaml", nullptr));
    // The folder absent is never created, so the file cannot be opened and the call has to return
    // false.
    EXPECT_FALSE(doc.WriteXml((folder / "absent" / "x.xml").string().c_str(), "gaml", nullptr));
    std::filesystem::remove_all(folder);
}

} // namespace
