#pragma once

#include <string>

#include "bg/records/bgpages.h"
#include "common/fstring.h"
#include "platform/gdi.h"

// Builds a page as a head and a body and writes the whole document. Callers add markup
// through the operations or append to the body directly; the writer escapes nothing, so
// callers escape every outside text they insert.
class HTMLCreator : public HTMLPageWriter
{
public:
    // Longest file AppendFile takes.
    static constexpr long kMaxFileLength = 2000000;

    HTMLCreator() = default;
    ~HTMLCreator() override = default;
    HTMLCreator(const HTMLCreator&) = delete;
    HTMLCreator& operator=(const HTMLCreator&) = delete;

    void AddHeadElement(const char* tag, const char* text, bool close) override;
    void AddElement(const char* tag, const char* text, bool close);
    // align 1 right, 2 centre, else none. The closing tag repeats the attribute.
    void AddParagraph(const char* text, int align);
    void AddHeading(const char* text, int level) override;
    // A newline follows "br" only.
    void AddTag(const char* name, bool closing = false) override;
    // Attributes only where they differ from size 2, width 100 and no alignment.
    void AddRule(int size = 2, int width = 100, int align = 0) override;
    FString& Body() override { return body; }

    // Appends a file's text to the body; false for a missing, empty or too long file.
    bool AppendFile(const char* path);

    void SetBackgroundImage(const char* name);
    void SetBackgroundColour(platform::Color colour);

    // Writes the document (without its background). The old file stays unless the new
    // one is completely written; false on any failure. A generated page is written afresh
    // whenever it is shown, so the write does not wait for the disk.
    bool SaveAs(const char* path) const;
    // The document with its background; valid until the next call on any writer.
    const char* GetDocument() const;

    FString head;
    FString body;

private:
    std::string backgroundImage;
    bool hasBackgroundImage = false;
    platform::Color backgroundColour;
    bool hasBackgroundColour = false;
};
