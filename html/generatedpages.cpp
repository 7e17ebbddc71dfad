/*
 * Builds the program's own HTML pages on request. GenerateReport picks a report by name, lets it
 * fill one HTMLCreator and saves the result to the given file. The browsing reports decode a path
 * from their arguments, check it and write either the content or a message into the page, so a bad
 * path still yields a page. They lead into each other through links: a folder lists games and
 * matches, and a game leads to its neighbours in the match. The host supplies folders, the
 * player's name and the state of play, and may be null, in which case those parts are empty or
 * left out.
 */
#include "html/generatedpages.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "bg/board/rules.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "bg/records/bgpages.h"
#include "common/filehelpers.h"
#include "common/fstring.h"
#include "common/idf.h"
#include "common/remotedebugger.h"
#include "html/htmlcreator.h"
#include "platform/files.h"

namespace {

// Goes into page bodies unescaped, once inside a quoted alt attribute, so it must not contain
// quotes or markup characters.
constexpr const char* kMakerName = "Copperfinch Studio";

// Null equals nothing, not even another null, so a missing report name falls through to the
// unknown report.
bool EqualsNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        // The casts matter: tolower is undefined for negative values, which a plain char above 127
        // may have.
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    // At least one text has ended here. They are equal only if both have, so "wel" does not match
    // "welcome".
    return *a == *b;
}

// The extension at the end of the name, in any letter case.
bool EndsWithNoCase(const std::string& name, const char* extension)
{
    const size_t n = std::strlen(extension);
    // The length test comes first, because the pointer would otherwise start before the name.
    return name.size() >= n && EqualsNoCase(name.c_str() + name.size() - n, extension);
}

bool IsMatchFileName(const std::string& name)
{
    return EndsWithNoCase(name, ".bgm") || EndsWithNoCase(name, ".mat");
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::string Word(const char* word)
{
    // A std::string must not be built from a null pointer, so a missing word becomes an empty
    // text.
    return word ? word : "";
}

// A file or folder between double quotes, escaped, as the user reads paths here.
void AppendQuotedPath(FString& body, const std::string& path)
{
    body.PushChar('"');
    AppendEscaped(body, platform::ShownPath(path).c_str());
    body.PushChar('"');
}

// A link to a report or command whose argument is a path: encoded for reports, as it
// stands for commands. A path that cannot sit inside a quoted link gives the caption alone.
void AppendPathLink(FString& body, const char* prefix, const std::string& path, const char* suffix,
                    bool encode, const std::string& caption)
{
    // The caption is inserted as it stands, with or without the link, because some callers pass
    // markup such as a board. Callers must escape plain text themselves.
    if (!IsLinkablePath(path.c_str())) {
        body.Append(caption);
        return;
    }
    body.Append("<a href=\"").Append(prefix);
    // Reports read their path back with NextDecodedWord, so it is encoded to come through as one
    // word. The suffix follows outside the encoding and stays a word of its own.
    if (encode)
        body.AppendEncoded(path.c_str());
    else
        body.Append(path);
    if (*suffix)
        body.Append(suffix);
    body.Append("\">").Append(caption).Append("</a>");
}

std::string GameLinkSuffix(int index)
{
    // The leading blank separates the index from the path before it; BrowseGameReport reads the
    // two as separate words.
    return " " + std::to_string(index);
}

} // namespace

std::string GeneratedPages::ReportFilePath() const
{
    // Without a host the folder is empty and the result is the bare file name, relative to the
    // current folder.
    std::string folder = host ? host->TempDirectory() : std::string();
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += '/';
    return folder + kReportFileName;
}

bool GeneratedPages::GenerateReport(const char* name, const char* file, const char* arguments)
{
    // One creator serves the whole request. The reports return nothing: what goes wrong inside
    // them is told in the page, and the result here is only that of saving it.
    HTMLCreator creator;
    if (EqualsNoCase(name, "browsedirectory")) {
        BrowseDirectoryReport(creator, arguments);
    } else if (EqualsNoCase(name, "browsegame")) {
        BrowseGameReport(creator, arguments);
    } else if (EqualsNoCase(name, "browsematch")) {
        BrowseMatchReport(creator, arguments);
    } else if (EqualsNoCase(name, "welcome")) {
        GenerateWelcomeReport(creator);
    } else if (EqualsNoCase(name, "mirel")) {
        MirelReport(creator);
    } else if (EqualsNoCase(name, "analysis")) {
        AnalysisReport(creator, arguments);
    } else {
        creator.AddTag("EM");
        creator.body.Append("Unknown report &quot;");
        // The name can come from a link, so it is escaped before it is shown.
        AppendEscaped(creator.body, name);
        creator.body.Append("&quot;");
        creator.AddTag("EM", true);
        creator.AddTag("BR");
        creator.AddTag("BR");
    }
    return creator.SaveAs(file);
}

// Turns a leading "%program" into the program's folder: "%program/help" splits into the key
// "program" and the rest "help", which PathIn joins to that folder. Text without the percent sign
// is returned unchanged, and null becomes empty.
std::string GeneratedPages::ResolveDirectory(const char* text) const
{
    if (!text || text[0] != '%' || !host)
        return Word(text);
    const std::optional<std::string> programDirectory = host->ProgramDirectory();
    if (!programDirectory)
        return text;
    const char* const name = text + 1;
    const char* end = name;
    while (*end && !IsSeparator(*end))
        ++end;
    const std::string key(name, end);
    // Another key gives a placeholder name instead of a failure, so the caller's test for a
    // readable folder produces the message.
    const std::string folder = EqualsNoCase(key.c_str(), "program") ? *programDirectory : "Unknown directory";
    return PathIn(folder, *end ? end + 1 : "");
}

void GeneratedPages::BrowseDirectoryReport(HTMLCreator& creator, const char* arguments)
{
    FString words = FString::FromText(arguments ? arguments : "");
    const std::string folder = ResolveDirectory(arguments ? words.NextDecodedWord() : nullptr);
    FString& body = creator.body;
    // The test for an empty name also protects folder.back() further down, which needs at least
    // one character.
    if (folder.empty() || !platform::IsReadableFolder(folder)) {
        body.Append("Directory ");
        AppendQuotedPath(body, folder);
        body.Append(" doesn't exist!");
        return;
    }
    // A page is outside input: it may list the program's folders, not the user's files.
    const std::vector<std::string> browsable = host ? host->BrowsableFolders() : std::vector<std::string>();
    // Without a host the list of roots is empty, none_of is then true, and no folder can be
    // listed.
    if (std::none_of(browsable.begin(), browsable.end(),
                     [&folder](const std::string& root) { return platform::IsWithinFolder(folder, root); })) {
        body.Append("Can't browse ");
        AppendQuotedPath(body, folder);
        body.Append(": only the program's own folders and the saved games can be listed.");
        return;
    }
    body.Append("Browsing ");
    AppendQuotedPath(body, folder);
    body.Append("...<br>");
    creator.AddTag("BR");

    // File names are appended directly to the prefix. A bare drive such as "C:" is kept as it is,
    // since a separator after it would mean the drive's root instead of its current folder.
    const std::string prefix = folder.back() == ':' ? folder : PathIn(folder, "");
    for (const platform::FolderEntry& entry : platform::ListFolder(prefix + "*.*")) {
        if (entry.isFolder || entry.isHidden)
            continue;
        const std::string& name = entry.name;
        const char* report = nullptr;
        // A file called just ".bgg" has no name before the extension and is left out. Names
        // without a dot are offered as matches; others with an unknown extension are skipped.
        if (name.size() > 4 && EndsWithNoCase(name, ".bgg"))
            report = "?browsegame ";
        else if (IsMatchFileName(name) || name.find('.') == std::string::npos)
            report = "?browsematch ";
        else
            continue;
        // A name that cannot sit inside a link is still listed, as plain text.
        if (IsLinkablePath((prefix + name).c_str())) {
            body.Append("<a href= \"").Append(report).AppendEncoded((prefix + name).c_str());
            body.Append("\">");
            AppendEscaped(body, name.c_str());
            body.Append("</a>");
        } else {
            AppendEscaped(body, name.c_str());
        }
        creator.AddTag("BR");
    }
}

// Handles two kinds of file: a .bgg holds a single game and is shown by itself, while a match file
// needs an index after its name to pick the game.
void GeneratedPages::BrowseGameReport(HTMLCreator& creator, const char* arguments)
{
    FString words = FString::FromText(arguments ? arguments : "");
    std::string file = arguments ? Word(words.NextDecodedWord()) : std::string();
    FString& body = creator.body;

    FString trace;
    trace.Append("GenerateBrowseGameReport(").Append(file).Append(")\n");
    TraceStatement("htmlview", 974, trace.GetText());

    if (EndsWithNoCase(file, ".bgg")) {
        // Checked before opening, so that a missing file and an unreadable one get different
        // messages.
        if (!platform::FileExists(file)) {
            body.Append("Couldn't find ");
            AppendQuotedPath(body, file);
            body.PushChar('!');
            creator.AddTag("BR");
            return;
        }
        IDF document(file.c_str());
        BgGame game(nullptr, 1);
        // The order matters: Load is reached only when the document was read without error.
        if (!document.IsBad() && game.Load(document.Root())) {
            WriteHtml(game, creator, -1);
        } else {
            body.Append("File ");
            AppendQuotedPath(body, file);
            body.Append(" is not a valid saved game.");
            creator.AddTag("BR");
        }
        return;
    }

    // A name written unencoded may have been split at its blank.
    if (!IsMatchFileName(file)) {
        // For "last match.mat 2" the first word is "last"; joining the next gives "last match.mat"
        // and leaves 2 for the index. Only one blank is mended this way.
        if (const char* const next = words.NextDecodedWord())
            file = file + " " + next;
    }
    if (!IsMatchFileName(file)) {
        body.Append("Can't browse games in ");
        AppendQuotedPath(body, file);
        body.Append("! That filename is not of a recognized type.");
        creator.AddTag("BR");
        return;
    }
    // The index comes from a link or an address: -1 names the current game, and the
    // number shown is counted wide enough for any index.
    const int index = words.ReadInt();
    const int64_t shown = int64_t(index) + 1;

    body.Append("Browsing ");
    if (index == -1)
        body.Append(" current game in match ");
    else
        body.Append("game ").Append(std::to_string(shown)).Append(" in match ");
    AppendQuotedPath(body, file);
    body.PushChar('.');
    creator.AddTag("BR");

    BgMatch match;
    if (!match.FromFile(file.c_str())) {
        body.Append("Error: match file is corrupt!");
        creator.AddTag("BR");
        return;
    }
    // Only -1 and the games of the file lead anywhere; the neighbours' indexes below
    // are then in range.
    const BgGame* const game =
        index == -1 ? match.CurrentGame()
                    : (index >= 0 && index < match.GameCount() ? match.GetGame(index) : nullptr);
    if (!game) {
        body.Append("Couldn't find game ").Append(std::to_string(shown)).Append(" in ");
        AppendQuotedPath(body, file);
        creator.AddTag("BR");
        return;
    }
    WriteHtml(*game, creator, -1);
    // The current game follows the finished games; without a game in progress it is
    // the last of them. A first game has no game before it.
    const int position = index != -1 ? index : match.GameCount() - (match.HasGameInProgress() ? 0 : 1);
    const int previous = position - 1;
    if (previous >= 0) {
        AppendPathLink(body, "?browsegame ", file, GameLinkSuffix(previous).c_str(), true, "Previous Game");
        body.PushChar(' ');
        creator.AddTag("BR");
    }
    // The current game gets no next link. For an indexed game the link stops at the last one
    // GameCount covers.
    if (index != -1 && index + 1 < match.GameCount()) {
        AppendPathLink(body, "?browsegame ", file, GameLinkSuffix(index + 1).c_str(), true, "Next Game");
        body.PushChar(' ');
        creator.AddTag("BR");
    }
}

void GeneratedPages::BrowseMatchReport(HTMLCreator& creator, const char* arguments)
{
    FString words = FString::FromText(arguments ? arguments : "");
    const std::string file = arguments ? Word(words.NextDecodedWord()) : std::string();
    FString& body = creator.body;
    // The extension is not tested here, because the folder list also links names without a dot to
    // this report.
    if (file.empty() || !platform::FileExists(file)) {
        body.Append("Couldn't find ");
        AppendQuotedPath(body, file);
        body.PushChar('!');
        creator.AddTag("BR");
        return;
    }
    BgMatch match;
    if (!match.FromFile(file.c_str())) {
        body.Append("File ");
        AppendQuotedPath(body, file);
        body.Append(" is not a valid saved match.");
        creator.AddTag("BR");
        return;
    }
    WriteHtml(match, creator);
}

// Shows its argument text whole: it is neither split into words nor decoded, only escaped.
void GeneratedPages::AnalysisReport(HTMLCreator& creator, const char* text)
{
    creator.body.Append("<hr>Analysis<br>-");
    AppendEscaped(creator.body, text);
    creator.body.Append("-<hr>");
    creator.AddTag("BR");
}

// Puts the page together from top to bottom: greeting, a resume link if a game is underway, the
// saved current match if it can be read, a board that starts a new match, the host's challenges
// and the closing links.
void GeneratedPages::GenerateWelcomeReport(HTMLCreator& creator)
{
    FString& body = creator.body;
    creator.AddHeadElement("TITLE", "Welcome to Varnley Backgammon!", true);
    creator.AddTag("CENTER");
    body.Append("<IMG SRC=\"$vbanner.jpg\" alt=\"Varnley Backgammon\" width=300 height=75>");
    creator.AddTag("BR");
    body.Append("<p align=center>Welcome back to Varnley Backgammon, ");
    AppendEscaped(body, host ? host->PlayerName().c_str() : nullptr);
    body.Append("</p>");

    const bool underway = host && host->IsGameUnderway();
    if (underway)
        body.Append("<hr><a href=#*board>Resume current game</a><br>");

    std::string temp = host ? host->TempDirectory() : std::string();
    if (!temp.empty() && !IsSeparator(temp.back()))
        temp += '/';
    const std::string path = temp + kCurrentGameFileName;
    BgMatch match;
    const BgGame* game = nullptr;
    // The host is tested as well, because without one the path would be a bare name in the current
    // folder. The game belongs to match, which must therefore live as long as game is used.
    if (host && platform::FileExists(path) && match.FromFile(path.c_str()))
        game = match.CurrentGame();
    // At least one record is needed, because the last one is fetched at RecordCount() - 1.
    if (game && game->RecordCount() >= 1) {
        const BackgammonRules rules = BackgammonRules::FromRulesString(match.GetRules());
        const BgBoard* const record = game->GetRecord(game->RecordCount() - 1);

        FString caption;
        caption.Append(underway ? "Reload current" : "Continue current");
        if (rules.challenge) {
            // No null test is needed for host: game is set only when there is one.
            const std::string challenge = host->CurrentChallengeName();
            if (!challenge.empty()) {
                caption.PushChar(' ');
                AppendEscaped(caption, challenge.c_str());
            }
            caption.Append(" challenge");
        }
        caption.Append(" match");
        body.Append("<hr>");
        // A command takes the path as it stands, whereas the review link below goes to a report
        // and encodes it.
        AppendPathLink(body, "#*load ", path, "", false, caption.GetText());
        body.Append("<br>");
        creator.AddTag("BR");

        if (match.Player1Name() && match.Player2Name()) {
            // In a challenge the opponent is described by level, so names and points are shown
            // only for other matches.
            if (rules.challenge) {
                if (rules.dominoes)
                    body.Append("Domino ");
                AppendEscaped(body, rules.GetVariantName());
                body.Append(" against level ").PushInt(rules.player2Level).Append(" opponent.");
            } else {
                AppendEscaped(body, match.Player1Name());
                body.Append(" (").PushInt(match.Player1Points()).Append(") vs ");
                AppendEscaped(body, match.Player2Name());
                body.Append(" (").PushInt(match.Player2Points()).PushChar(')');
            }
            creator.AddTag("BR");
        }

        const char* const points = record ? record->GetPointsString() : nullptr;
        const char* const dice = record ? record->GetDiceString() : nullptr;
        const char* const cube = record ? record->GetCubeString() : nullptr;
        // Asked for only under domino rules; otherwise it stays null and the attribute is left
        // out.
        const char* const dominoes = rules.dominoes && record ? record->GetDominoesString() : nullptr;
        // The strings go into the board tag unescaped, so they must pass IsDrawablePosition first.
        // The path is tested too, because AppendPathLink would otherwise show the board without
        // its link.
        if (record && !record->IsEvent() && IsLinkablePath(path.c_str()) &&
            IsDrawablePosition(points, dice, cube, dominoes)) {
            FString picture;
            picture.Append("<Board width=200 height=120 Points=\"").Append(points).PushChar('"');
            const auto attribute = [&picture](const char* key, const char* value) {
                // Null and the text "<void>" both mean there is no value: with dice of "<void>"
                // the tag gets no dice attribute at all.
                if (value && std::strcmp(value, "<void>") != 0)
                    picture.PushChar(' ').Append(key).Append("=\"").Append(value).PushChar('"');
            };
            attribute("dice", dice);
            attribute("cube", cube);
            attribute("dominoes", dominoes);
            picture.PushChar('>');
            AppendPathLink(body, "#*load ", path, "", false, picture.GetText());
            body.Append("<br>");
        }
        AppendPathLink(body, "?browsematch ", path, "", true, "Review current match");
        body.Append("<hr>");
    }

    // Written whether or not a saved match was found, so the page still offers a way to start.
    body.Append("Click on the board to start a new match:<br><a href=\"#*newmatch\"><Board width=100 "
                "height=60 Points=\"00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2\" dice=\"6120C\" "
                "cube=\"0?\"></a>");
    creator.AddTag("BR");

    const std::string challenges = host ? host->ChallengeBlockHtml() : std::string();
    // Inserted unescaped, since the host delivers finished HTML.
    if (!challenges.empty())
        body.Append(challenges);

    body.Append("<center><a href=starting.htm>Getting Started</a><br><a href=index.htm>Main "
                "Index</a><br><hr>");
    creator.AddTag("BR");
    body.Append("<font size=-1><a href=\"?mirel\">Varnley Backgammon is made by ");
    body.Append(kMakerName).Append("</a></font></center>");
    creator.AddTag("BR");
}

// Uses only fixed text and the maker's name, so the page needs no host, arguments or file and
// comes out the same each time.
void GeneratedPages::MirelReport(HTMLCreator& creator)
{
    FString& body = creator.body;
    creator.AddHeadElement("TITLE", kMakerName, true);
    creator.AddTag("CENTER");
    creator.AddHeading("Varnley Backgammon", 1);
    body.Append("was made by ").Append(kMakerName).Append(", a small studio of board game enthusiasts.");
    body.Append("<hr>");
    body.Append("<img src=\"$mirel.jpg\" alt=\"").Append(kMakerName).Append("\" width=200 height=150><br>");
    creator.AddTag("BR");
    body.Append("We build quiet, careful versions of the classic games: a fair opponent, clear "
                "rules and no clutter.<br>");
    body.Append("Questions about the game are answered in the help pages: see the "
                "<a href=index.htm>Main Index</a>.<br>");
    creator.AddTag("CENTER", true);
    body.Append("<hr>");
}
