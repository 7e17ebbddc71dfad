/*
 * Exercises FString as a growing text buffer that is also read word by word: building and copying,
 * appending, encoding, tokenizing, number reading, searching, editing, filtering and clock texts.
 * Each test fills an object and then checks the text together with the public fields that steer
 * later calls, chiefly length, maxLength and cursor. Reads share one cursor, so the order of calls
 * inside a test matters and a swapped pair changes the expected values. TextOf and Str turn a null
 * pointer into "(null)", which keeps it apart from the "<null>" and "<void>" markers that FString
 * itself writes.
 */
#include "common/fstring.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// An empty FString gives a null pointer, and building a std::string from null is undefined, so
// null gets a text of its own that can be compared and printed.
std::string TextOf(const FString& s)
{
    return s.GetText() ? std::string(s.GetText()) : std::string("(null)");
}

std::string Str(const char* text)
{
    return text ? std::string(text) : std::string("(null)");
}

// Every token NextWord gives with the separator, until the null.
std::vector<std::string> Words(FString& s, char separator = 0)
{
    // The tokens are copied into strings at once, so the result doesn't depend on how long a
    // pointer from NextWord stays valid.
    std::vector<std::string> words;
    while (const char* w = s.NextWord(separator))
        words.emplace_back(w);
    return words;
}

// An empty text is stored as "<null>" and a null pointer as "<void>", both when constructing and
// when appending. Only an object that was given nothing has null text. The marker counts as
// ordinary text, hence the length of 6.
TEST(FStringConstruction, MarkersAndEmptyTexts)
{
    FString empty;
    EXPECT_EQ(empty.GetText(), nullptr);
    EXPECT_EQ(empty.maxLength, 999);

    FString fromEmpty = FString::FromText("");
    EXPECT_EQ(TextOf(fromEmpty), "<null>");
    EXPECT_EQ(fromEmpty.length, 6);
    EXPECT_EQ(TextOf(FString::FromText(nullptr)), "<void>");

    FString appended;
    appended << "a" << static_cast<const char*>(nullptr) << ""
             << "b";
    EXPECT_EQ(TextOf(appended), "a<void><null>b");
}

// The empty original hands out null text, which would come back as "<void>" if the copy were made
// through FromText. Copying has to keep the empty state itself.
TEST(FStringConstruction, CopyOfEmptyStaysEmpty)
{
    FString original;
    FString copy = FString::FromFString(original);
    EXPECT_EQ(copy.GetText(), nullptr);
    EXPECT_EQ(copy.length, 0);

    original << "name";
    EXPECT_EQ(TextOf(FString::FromFString(original)), "name");
}

// Capacities too small for even one character and its terminator must be raised, and both
// appending and tokenizing must then work on the longer text.
TEST(FStringConstruction, TinyCapacityStillHoldsText)
{
    for (int capacity : {0, 1, 2}) {
        FString s = FString::WithCapacity(capacity);
        EXPECT_GE(s.maxLength, 1);
        s << "abc";
        EXPECT_EQ(TextOf(s), "abc");
        s.SetCursor(0);
        EXPECT_STREQ(s.NextWord(), "abc");
    }
}

// The new object takes over the text, and the old one must be left in a state that can be appended
// to, starting from nothing.
TEST(FStringConstruction, MoveTakesTheText)
{
    FString a = FString::FromText("moved");
    FString b = std::move(a);
    EXPECT_EQ(TextOf(b), "moved");
    a << "again"; // a moved-from object is still usable
    EXPECT_EQ(TextOf(a), "again");
}

// 998 characters leave the capacity at 999. The next one raises it to 2000, which is what 999
// characters, a terminator and a spare thousand add up to.
TEST(FStringAppend, GrowthByTheNeedPlusThousand)
{
    FString s;
    s << std::string(998, 'x').c_str();
    EXPECT_EQ(s.maxLength, 999);
    s.AppendText("y");
    EXPECT_EQ(s.maxLength, 2000);
    EXPECT_EQ(s.length, 999);
    EXPECT_EQ(s.LastChar(), 'y');
}

// The buffer is filled to the brim first, so the single character and the two hex digits each meet
// the growth path: 998 + 1 + 2 = 1001. Offset 998 then picks out just what was added.
TEST(FStringAppend, CharactersAndHexGrowInsteadOfDropping)
{
    FString s;
    s << std::string(998, 'x').c_str();
    s.AppendChar('c');
    s.AppendHexByte(0xAB);
    EXPECT_EQ(s.length, 1001);
    EXPECT_EQ(std::string(s.GetText() + 998), "cAB");
}

// The source pointer lies inside the object's own buffer. Twelve characters don't fit in a
// capacity of 8, so the source has to survive the growth. The Assign then copies the second half,
// from offset 6, over the start of the same buffer.
TEST(FStringAppend, AppendingOwnTextWhileGrowing)
{
    FString s = FString::WithCapacity(8);
    s << "abcdef";
    s.Append(s.GetText());
    EXPECT_EQ(TextOf(s), "abcdefabcdef");
    s.Assign(s.GetText() + 6);
    EXPECT_EQ(TextOf(s), "abcdef");
}

TEST(FStringAppend, Numbers)
{
    FString s;
    // The values lie outside the signed 32-bit range on both sides, so the long overloads must not
    // narrow them. Booleans come out as words, not as 1 and 0.
    s << -12 << ' ' << 4000000000ul << ' ' << -5000000000l << ' ' << true << ' ' << false;
    EXPECT_EQ(TextOf(s), "-12 4000000000 -5000000000 true false");

    s.Clear();
    s.PushHundredths(1234);
    s << ' ';
    // Values below one unit keep a leading zero, and the fraction is padded to two digits: 5
    // becomes 0.05.
    s.PushHundredths(5);
    EXPECT_EQ(TextOf(s), "12.34 0.05");

    // The smallest int is written as a subtraction because the literal 2147483648 doesn't fit an
    // int. Its magnitude doesn't fit either, so a conversion that merely negates the value would
    // overflow.
    s.AssignInt(-2147483647 - 1);
    EXPECT_EQ(TextOf(s), "-2147483648");
}

// The texts are those of a default output stream with six significant digits, so 1234567 is
// rounded to 1.23457e+06. Each value is also tried as a float, where 1e-5 is inexact but still
// rounds to the same six digits.
TEST(FStringAppend, FloatsAsTheStreamFormatsThem)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{0.5, "0.5"}, {1234567, "1.23457e+06"}, {100, "100"}, {-0.25, "-0.25"}, {1e-5, "1e-05"}};
    for (const auto& c : cases) {
        FString s;
        s << c.value;
        EXPECT_EQ(TextOf(s), c.text) << c.value;
        FString f;
        f << float(c.value);
        EXPECT_EQ(TextOf(f), c.text) << c.value;
    }
}

// Only a count of 1 takes the singular; 0 is plural like 3.
TEST(FStringAppend, CountsWithPlurals)
{
    FString s;
    s.AppendCount(1, "game");
    s << ',';
    s.AppendCount(0, "game");
    s << ',';
    s.AppendCount(3, "game");
    EXPECT_EQ(TextOf(s), "1 game,0 games,3 games");
}

// AppendHex32 pads to twice hexDigits, so 3 gives six digits and the default gives eight. Byte
// blocks take two digits for each byte, zeros included.
TEST(FStringAppend, HexDigits)
{
    FString s;
    s.AppendHex32(0x2AB);
    EXPECT_EQ(TextOf(s), "000002AB");

    FString three;
    three.hexDigits = 3;
    three.AppendHex32(0x2AB);
    EXPECT_EQ(TextOf(three), "0002AB");

    FString bytes;
    const uint8_t block[] = {0x00, 0x7F, 0xFF};
    bytes.AppendHexBytes(block, 3);
    EXPECT_EQ(TextOf(bytes), "007FFF");
}

TEST(FStringEncoding, EncodedTextRoundTrip)
{
    FString s;
    s.AppendEncodedText("a b*c");
    // A blank is encoded as '*' and a real star as 0xA3, which makes the whole text a single word.
    // The expected literal is split because the hex escape would otherwise take in the following c
    // as another digit.
    EXPECT_EQ(TextOf(s), std::string("a*b\xA3"
                                     "c"));
    s << ' ';
    s.AppendEncodedText("");
    s << ' ';
    s.AppendEncoded("x");
    EXPECT_STREQ(s.NextDecodedWord(), "a b*c");
    // The empty text was stored as its marker, so it still occupies a word and the words after it
    // keep their places.
    EXPECT_STREQ(s.NextDecodedWord(), "<null>");
    EXPECT_STREQ(s.NextDecodedWord(), "x");
    EXPECT_EQ(s.NextDecodedWord(), nullptr);
}

// Every text the encoder writes reads back as itself, among other words: quotes at
// the start or anywhere, tabs, stars and blanks. The one exception kept is the byte
// 0xA3, which stands for '*' in the encoded form.
TEST(FStringEncoding, EveryEncodedTextDecodesToItself)
{
    // Quotes get the most cases because the tokenizer treats one at the start of a word
    // differently from one inside it.
    const std::string texts[] = {
        "\"quoted\" name",
        "\"",
        "\"\"",
        "a\"b",
        "ends with\"",
        "tab\there",
        "\t",
        "*star* and  blanks ",
        " leading",
        "caf\xe9 \xff\x80",
        "\"unclosed quote",
    };
    // Holds every byte from 1 to 255 except 0xA3. Zero is left out because it would end the C
    // string.
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (c != 0xA3)
            all += char(c);
    FString s;
    s << "before ";
    for (const std::string& text : texts)
        s.AppendEncodedText(text.c_str()) << ' ';
    s.AppendEncodedText(all.c_str()) << " after";
    // The plain words before and after frame the encoded ones: a text that decoded to too much or
    // too little would push "after" out of its place.
    EXPECT_STREQ(s.NextWord(), "before");
    for (const std::string& text : texts)
        EXPECT_EQ(Str(s.NextDecodedWord()), text);
    EXPECT_EQ(Str(s.NextDecodedWord()), all);
    EXPECT_STREQ(s.NextWord(), "after");

    // The excepted byte goes out unchanged and is then taken for an encoded star, so it reads back
    // as '*'.
    FString pound;
    pound.AppendEncodedText("\xa3 5");
    EXPECT_STREQ(pound.NextDecodedWord(), "* 5");
}

// "first " uses six of the ten places and the encoded name needs fourteen, so the growth happens
// inside the encoder. The words on both sides must come through whole.
TEST(FStringEncoding, EncodedTextGrowsWhenItDoesNotFit)
{
    FString s = FString::WithCapacity(10);
    s << "first ";
    s.AppendEncodedText("long name here");
    s << " last";
    EXPECT_STREQ(s.NextWord(), "first");
    EXPECT_STREQ(s.NextDecodedWord(), "long name here");
    EXPECT_STREQ(s.NextWord(), "last");
}

// Leading blanks are skipped, and a quoted token may contain blanks. The quotes are dropped unless
// keepQuotes is set.
TEST(FStringTokenizer, QuotedTokens)
{
    FString s = FString::FromText("  \"a b\" c");
    EXPECT_EQ(Words(s), (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(s.cursor, s.length);

    FString kept = FString::FromText("  \"a b\" c");
    kept.keepQuotes = true;
    EXPECT_STREQ(kept.NextWord(), "\"a b\"");
    EXPECT_STREQ(kept.NextWord(), "c");
}

// Blanks go on separating when another separator is passed, so "1,2 3" gives three words. A run of
// separators counts as one and yields no empty words.
TEST(FStringTokenizer, Separators)
{
    FString s = FString::FromText("1,2 3");
    EXPECT_EQ(Words(s, ','), (std::vector<std::string>{"1", "2", "3"}));

    FString tabs = FString::FromText("\ta\t\tb  ");
    EXPECT_EQ(Words(tabs), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tabs.cursor, tabs.length);
}

TEST(FStringTokenizer, EmptyQuotedAndUnterminatedQuotes)
{
    FString s = FString::FromText("\"\" x");
    // An empty pair of quotes yields null although text follows, so null alone doesn't prove that
    // the end was reached. The cursor has moved past the quotes, and the next call goes on with x.
    EXPECT_EQ(s.NextWord(), nullptr);
    EXPECT_EQ(s.cursor, 2);
    EXPECT_STREQ(s.NextWord(), "x");

    FString open = FString::FromText("\"runs to the end");
    EXPECT_STREQ(open.NextWord(), "runs to the end");

    // A quote that doesn't start the word is an ordinary character and doesn't make the blank part
    // of the token.
    FString inner = FString::FromText("a\"b c");
    EXPECT_STREQ(inner.NextWord(), "a\"b");
}

// Where char is signed, 0xFF equals -1 and is easily confused with an end marker, so it is tried
// at both ends of a word.
TEST(FStringTokenizer, ByteFFIsAnOrdinaryCharacter)
{
    FString s = FString::FromText("\xFFname\xFF end");
    EXPECT_STREQ(s.NextWord(), "\xFFname\xFF");
    EXPECT_STREQ(s.NextWord(), "end");
}

TEST(FStringTokenizer, LongTokenAfterTheTextGrew)
{
    // The token buffer is made at the first read; a later, longer word must still
    // come back whole.
    FString s = FString::WithCapacity(8);
    s << "ab";
    EXPECT_STREQ(s.NextWord(), "ab");
    const std::string longWord(3000, 'w');
    s << " " << longWord.c_str() << " tail";
    EXPECT_EQ(s.NextWord(), longWord);
    EXPECT_STREQ(s.NextWord(), "tail");

    // Assignment starts reading at the beginning again, and the token buffer made for "x" must
    // also serve the 3000 characters that replace it.
    FString reassigned = FString::FromText("x");
    EXPECT_STREQ(reassigned.NextWord(), "x");
    reassigned = longWord.c_str();
    EXPECT_EQ(reassigned.NextWord(), longWord);
}

// A subclass that changes the separator rule, as the HTML tokenizer does: the
// tokenizer and the number readers must go through it.
class SemicolonString : public FString
{
public:
    explicit SemicolonString(const char* source) : FString(100) { Append(source); }
    // Zero has to count as a separator as well, since the terminator is what ends the last token.
    bool IsSeparator(char c) const override { return c == 0 || c == ';'; }
};

// Under this rule the blank belongs to the token "a b", and ";;" is a single break. ReadInt must
// ask the same virtual method to find 12 and its end.
TEST(FStringTokenizer, SubclassSeparatorRule)
{
    SemicolonString s("a b;;c;12;");
    EXPECT_STREQ(s.NextWord(), "a b");
    EXPECT_STREQ(s.NextWord(), "c");
    EXPECT_EQ(s.ReadInt(), 12);
    EXPECT_EQ(s.NextWord(), nullptr);
}

// Each reader has to cope with an object that has no text: the pointers come back null and ReadInt
// gives its "no number" value of -1.
TEST(FStringTokenizer, MovedFromObjectReadsNothing)
{
    FString a = FString::FromText("x y");
    FString b = std::move(a);
    EXPECT_EQ(a.NextWord(), nullptr);
    EXPECT_EQ(a.Rest(), nullptr);
    EXPECT_EQ(a.ReadInt(), -1);
    EXPECT_EQ(a.ReadHexWords(), nullptr);
    EXPECT_EQ(a.GetText(), nullptr);
}

// The character that ends a number is consumed too: "12,34" leaves the cursor at 3, on the second
// number. -1 is both a value and the answer for no number; the cursor tells "-1" (2) from "abc"
// (0) but not from "-x" (2). Large values wrap at 32 bits, so 4294967297 gives 1.
TEST(FStringReadInt, Cases)
{
    const struct
    {
        const char* text;
        int value;
        int cursorAfter;
    } cases[] = {
        {"abc", -1, 0},  {"-", -1, 1},  {"-x", -1, 2},         {"-12x", -12, 4}, {"12,34", 12, 3},
        {"  42", 42, 4}, {"-1", -1, 2}, {"4294967297", 1, 10}, {"\"5\"", -1, 0},
    };
    for (const auto& c : cases) {
        FString s = FString::FromText(c.text);
        EXPECT_EQ(s.ReadInt(), c.value) << c.text;
        EXPECT_EQ(s.cursor, c.cursorAfter) << c.text;
    }

    FString pair = FString::FromText("7 8");
    EXPECT_EQ(pair.ReadInt(), 7);
    EXPECT_EQ(pair.ReadInt(), 8);
    EXPECT_EQ(pair.ReadInt(), -1);

    // ReadDecodedInt uses up the whole word x while answering -1, so the third call is already at
    // the end and gives 0, where ReadInt would give -1.
    FString decoded = FString::FromText("12 x");
    EXPECT_EQ(decoded.ReadDecodedInt(), 12);
    EXPECT_EQ(decoded.ReadDecodedInt(), -1);
    EXPECT_EQ(decoded.ReadDecodedInt(), 0);
}

// As with ReadInt, the separator after the digits is consumed. Without a hex digit the result is
// 0, the same as for a real zero. Of nine digits only the low 32 bits remain.
TEST(FStringReadHex, Cases)
{
    FString s = FString::FromText("1f z");
    EXPECT_EQ(s.ReadHex(), 31u);
    EXPECT_EQ(s.cursor, 3);
    EXPECT_EQ(s.ReadHex(), 0u);

    FString wraps = FString::FromText("1FFFFFFFF");
    EXPECT_EQ(wraps.ReadHex(), 0xFFFFFFFFu);
}

// The quoted name leaves quotedToken set, and ReadHex must still skip the two blanks in front of
// ff.
TEST(FStringReadHex, BlanksSeparateAfterAQuotedToken)
{
    FString s = FString::FromText("\"name\"  ff");
    EXPECT_STREQ(s.NextWord(), "name");
    EXPECT_TRUE(s.quotedToken);
    EXPECT_EQ(s.ReadHex(), 0xFFu);
}

// The hex readers leave the cursor at the start of the digits and report the number of values in
// hexCount. Digits that don't fill a whole value are dropped: 00A0ff7 gives three bytes, and
// 2AB0FF1 in groups of three gives two words.
TEST(FStringReadHex, BytesAndWords)
{
    FString bytes = FString::FromText("x 00A0ff7");
    bytes.NextWord();
    const uint8_t* b = bytes.ReadHexBytes();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(bytes.hexCount, 3);
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0xA0);
    EXPECT_EQ(b[2], 0xFF);
    EXPECT_EQ(bytes.cursor, 2);

    FString words = FString::FromText("12AB00FF");
    const int32_t* w = words.ReadHexWords();
    ASSERT_EQ(words.hexCount, 2);
    EXPECT_EQ(w[0], 0x12AB);
    EXPECT_EQ(w[1], 0x00FF);

    FString three = FString::FromText("2AB0FF1");
    three.hexDigits = 3;
    const int32_t* t = three.ReadHexWords();
    ASSERT_EQ(three.hexCount, 2);
    EXPECT_EQ(t[0], 0x2AB);
    EXPECT_EQ(t[1], 0x0FF);

    // 2000 digits would make 1000 bytes, but the count stops at 400.
    FString many = FString::FromText(std::string(2000, 'A').c_str());
    many.ReadHexBytes();
    EXPECT_EQ(many.hexCount, 400);

    FString byteAt = FString::FromText("  7f");
    EXPECT_EQ(byteAt.ReadHexByte(), 0x7F);
    EXPECT_EQ(byteAt.cursor, 2);
}

// The cursor is first moved well into the text to show that both searches begin at the start
// regardless. A hit at ':' (index 3) leaves the cursor behind it at 4, and a failed SkipPast
// leaves it alone.
TEST(FStringSearch, FindAndSkipPastStartAtTheBeginning)
{
    FString s = FString::FromText("Key:value Key2");
    s.SetCursor(10);
    EXPECT_FALSE(s.Find(""));
    EXPECT_FALSE(s.Find(nullptr));
    EXPECT_TRUE(s.Find("key", true));
    EXPECT_EQ(s.cursor, 0);
    EXPECT_FALSE(s.Find("key", false));

    s.SetCursor(12);
    EXPECT_TRUE(s.SkipPast(':'));
    EXPECT_EQ(s.cursor, 4);
    EXPECT_FALSE(s.SkipPast('#'));
    EXPECT_EQ(s.cursor, 4);
}

// The name is matched without regard to case and must be followed by a colon. A name with nothing
// behind it gives "<void>", while an absent name gives no value at all. The lookup leaves the
// cursor at 0.
TEST(FStringSearch, ValueAfter)
{
    FString s = FString::FromText("size: 12 Name:\"Joe Bloggs\" empty:");
    EXPECT_EQ(s.ValueAfter("SIZE"), std::optional<std::string>("12"));
    EXPECT_EQ(s.ValueAfter("name"), std::optional<std::string>("Joe Bloggs"));
    EXPECT_EQ(s.ValueAfter("empty"), std::optional<std::string>("<void>"));
    EXPECT_EQ(s.ValueAfter("missing"), std::nullopt);
    EXPECT_EQ(s.cursor, 0);

    FString longValue = FString::FromText(("k:" + std::string(100, 'v')).c_str());
    // Values are cut at 63 characters.
    EXPECT_EQ(longValue.ValueAfter("k")->size(), 63u);
}

// The length must shrink along with the text, or the "z" appended next would land behind the old
// end. Cutting at the first character leaves the object empty, with null text.
TEST(FStringEdit, TruncateAtLastCutsTheLength)
{
    FString s = FString::FromText("x\\y");
    EXPECT_TRUE(s.TruncateAtLast('\\'));
    EXPECT_EQ(TextOf(s), "x");
    EXPECT_EQ(s.length, 1);
    s << "z";
    EXPECT_EQ(TextOf(s), "xz");
    EXPECT_FALSE(s.TruncateAtLast('\\'));

    FString front = FString::FromText("\\rest");
    EXPECT_TRUE(front.TruncateAtLast('\\'));
    EXPECT_EQ(front.GetText(), nullptr);
}

// Taking characters off an empty text returns 0 and changes nothing. Once the last one is gone the
// text is null again, not "".
TEST(FStringEdit, LastCharacters)
{
    FString s = FString::FromText("ab");
    EXPECT_EQ(s.LastChar(), 'b');
    EXPECT_EQ(s.RemoveLastChar(), 'b');
    EXPECT_EQ(s.RemoveLastChar(), 'a');
    EXPECT_EQ(s.RemoveLastChar(), 0);
    EXPECT_EQ(s.LastChar(), 0);
    EXPECT_EQ(s.GetText(), nullptr);
}

// Only the first match is replaced. If the result has no characters, or the object was empty to
// begin with, a marker takes its place: "<null>" for an empty replacement, "<void>" for a null one
// or an empty object.
TEST(FStringEdit, ReplaceFirstChar)
{
    const struct
    {
        const char* text;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"% wins", "P1", "P1 wins"}, {"% beats %", "A", "A beats %"},
        {"wins %", "B", "wins B"},   {"none", "X", "none"},
        {"%", "", "<null>"},         {"%", nullptr, "<void>"},
    };
    for (const auto& c : cases) {
        FString s = FString::FromText(c.text);
        s.ReplaceFirstChar('%', c.replacement);
        EXPECT_EQ(TextOf(s), c.result) << c.text;
    }

    FString empty;
    empty.ReplaceFirstChar('%', "x");
    EXPECT_EQ(TextOf(empty), "<void>");
}

// The prefix is longer than the default capacity of 999, so a fixed-size copy of it would cut the
// result short.
TEST(FStringEdit, ReplaceFirstCharKeepsALongPrefix)
{
    const std::string prefix(1500, 'p');
    FString s = FString::FromText((prefix + "%tail").c_str());
    s.ReplaceFirstChar('%', "NAME");
    EXPECT_EQ(TextOf(s), prefix + "NAMEtail");
}

TEST(FStringEdit, ReplaceTextAndAll)
{
    FString s = FString::FromText("a-b-c");
    EXPECT_TRUE(s.ReplaceText("-", "+"));
    EXPECT_EQ(TextOf(s), "a+b-c");
    EXPECT_FALSE(s.ReplaceText("#", "+"));

    FString all = FString::FromText("a-b-c");
    // The last argument chooses between replacing every match and only the first. An empty search
    // text matches nothing and gives false.
    EXPECT_TRUE(all.ReplaceAll("-", "--", true));
    EXPECT_EQ(TextOf(all), "a--b--c");
    EXPECT_FALSE(all.ReplaceAll("#", "x", true));
    EXPECT_FALSE(all.ReplaceAll("", "x", true));

    FString once = FString::FromText("%%");
    EXPECT_TRUE(once.ReplaceAll("%", "x", false));
    EXPECT_EQ(TextOf(once), "x%");
}

// The search has to go on behind the inserted text. Starting again at the beginning would find the
// % or ab just put in and never finish.
TEST(FStringEdit, ReplaceAllWithTheSearchedTextInTheReplacementEnds)
{
    FString s = FString::FromText("100% of 50%");
    EXPECT_TRUE(s.ReplaceAll("%", "%%", true));
    EXPECT_EQ(TextOf(s), "100%% of 50%%");

    FString whole = FString::FromText("ab");
    EXPECT_TRUE(whole.ReplaceAll("ab", "xaby", true));
    EXPECT_EQ(TextOf(whole), "xaby");
}

TEST(FStringEdit, ReplaceChar)
{
    FString s = FString::FromText("a b c");
    s.ReplaceChar(' ', '_');
    EXPECT_EQ(TextOf(s), "a_b_c");
}

// A result of 0 means the character is dropped. Flag 1 raises letters to capitals, 2 keeps small
// ones, 4 keeps digits, 8 drops digits while nothing has been kept yet, 0x20 keeps blanks, and
// 0x10 turns blanks and '-' into '_'. Tabs and bytes above ASCII are dropped.
TEST(FStringFilter, FilterChar)
{
    const struct
    {
        char c;
        int flags;
        int kept;
        char result;
    } cases[] = {
        {'A', 1, 0, 'A'},    {'A', 2, 0, 0},      {'a', 2, 0, 'a'},    {'a', 1, 0, 'A'},
        {'a', 0, 0, 0},      {' ', 0x20, 0, ' '}, {' ', 0x10, 0, '_'}, {' ', 0, 0, 0},
        {'5', 0, 0, 0},      {'5', 4, 0, '5'},    {'5', 12, 0, 0},     {'5', 12, 1, '5'},
        {'-', 0x10, 0, '_'}, {'-', 0, 0, 0},      {'\t', 0x10, 0, 0},  {char(0xE9), 0x13, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FString::FilterChar(c.c, c.flags, c.kept), c.result) << c.c << " " << c.flags;
}

TEST(FStringFilter, FilterChars)
{
    FString s = FString::FromText("3 Big-name\xE9");
    // The 3 goes because nothing has been kept yet, the blank and the dash become '_', letters are
    // raised and the last byte is dropped. If nothing is left the text becomes "<void>", and at
    // most 998 characters are kept.
    s.FilterChars(1 | 4 | 8 | 0x10);
    EXPECT_EQ(TextOf(s), "_BIG_NAME");

    FString none = FString::FromText("123");
    none.FilterChars(1);
    EXPECT_EQ(TextOf(none), "<void>");

    FString longText = FString::FromText(std::string(1500, 'a').c_str());
    longText.FilterChars(2);
    EXPECT_EQ(longText.length, 998);
}

// Comparison ignores case but needs the whole text. Rest doesn't move the cursor, and after a word
// it starts behind the separator.
TEST(FStringRead, RestAndEquals)
{
    FString s = FString::FromText("Abc def");
    EXPECT_TRUE(s.Equals("aBC DEF"));
    EXPECT_TRUE(s == "ABC def");
    EXPECT_FALSE(s == "abc");
    EXPECT_STREQ(s.Rest(), "Abc def");
    s.NextWord();
    EXPECT_STREQ(s.Rest(), "def");
    s.NextWord();
    EXPECT_EQ(s.Rest(), nullptr);
    EXPECT_TRUE(s.AtEnd());
}

// Hour 14 shows as 2 pm in one format and as 14 in the other, and hour 0 as 12 am and 0. Minutes
// are padded to two digits, hours are not.
TEST(FStringClock, DateAndTimeTexts)
{
    platform::UseVirtualClock(true);
    platform::LocalTime t;
    t.year = 1999;
    t.month = 1;
    t.day = 12;
    t.hour = 14;
    t.minute = 7;
    t.second = 5;
    platform::SetVirtualLocalTime(t);

    FString s;
    s.AppendCurrentDate();
    s << '|';
    s.AppendCurrentTime();
    s << '|';
    s.AppendDateNumbers();
    s << '|';
    s.AppendClockTime();
    EXPECT_EQ(TextOf(s), "January 12, 1999|2:07:05 pm|12\\1\\1999|14:07");

    t.hour = 0;
    t.minute = 0;
    platform::SetVirtualLocalTime(t);
    FString midnight;
    midnight.AppendCurrentTime();
    midnight << '|';
    midnight.AppendClockTime();
    EXPECT_EQ(TextOf(midnight), "12:00:05 am|0:00");
    // The virtual clock is shared by the whole process, so it is switched off for the tests that
    // follow. The checks above are EXPECTs, which let a failing test still get here.
    platform::UseVirtualClock(false);
}

} // namespace
