#pragma once

#include <string>

class BgGame;
class BgMatch;
class IDF;

// Seconds since 1 January 1970 of a time in the program's seconds (counted from 1901).
constexpr unsigned kUnixEpochOffset = 2177452800u;

// The XML export of a match and its game in progress: the match element in the root
// and, with a game in progress, the game element under "CurrentGame".
bool BuildMatchXml(IDF& document, const BgMatch& match, const BgGame* gameInProgress);
// The document as text ("gaml" root element, no document type); empty on failure.
std::string MatchXmlText(const BgMatch& match, const BgGame* gameInProgress);
// Writes the export; the old file stays unless the new one is completely written.
bool ExportMatchXml(const char* fileName, const BgMatch& match, const BgGame* gameInProgress);
