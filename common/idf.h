#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InputStream;

// The program's tree-structured data format: a document of named chunks, each with
// one typed value and any number of children. Match, game and board files are IDF
// documents. The text form is size-driven: every chunk states the total size of its
// value and its descendants' values, and the reader trusts the totals.
class IDF
{
public:
    enum ValueType : int32_t
    {
        Section = 0, // no value
        String = 1,
        Bytes = 2,  // signed bytes
        Shorts = 3, // 16-bit values
        Longs = 4,  // 32-bit values
        Bools = 6,  // one byte each
    };

    class Chunk
    {
    public:
        // Every chunk owns a copy of its value, whatever the copy flag says: callers
        // often pass locals that are gone before the document is written.
        Chunk(const char* name, int32_t type, const void* data, uint32_t length, bool copy = true);
        ~Chunk();
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;

        // A copy of the other's name and value, without its children.
        static std::unique_ptr<Chunk> FromChunk(const Chunk& other);
        // Reads one chunk and its children. Never null; the result may be bad.
        static std::unique_ptr<Chunk> FromStream(InputStream& stream, int depth);

        void SetValue(int32_t type, const void* data, uint32_t length, bool copy = true);

        // Replaces the value of the child of that name (ignoring case) unless
        // allowDuplicates is set; otherwise appends a new child. Returns 0.
        int Set(const char* name, int32_t type, const void* data, uint32_t length, bool copy = true);
        bool SetInt(const char* name, int32_t value);
        bool SetLong(const char* name, int32_t value);
        bool SetUnsigned(const char* name, uint32_t value);
        bool SetBool(const char* name, bool value);
        bool SetString(const char* name, const char* text);
        // A child whose value is the placeholder "...".
        void SetPlaceholder(const char* name);
        Chunk* PlaceholderChild(const char* name);

        // As Set; a newly made child is marked as an XML attribute.
        int SetAttribute(const char* name, int32_t type, const void* data, uint32_t length, bool copy = true);
        bool SetIntAttribute(const char* name, int32_t value);
        bool SetUnsignedAttribute(const char* name, uint32_t value);
        bool SetLongAttribute(const char* name, int32_t value);
        bool SetBoolAttribute(const char* name, bool value);
        bool SetStringAttribute(const char* name, const char* text);
        void SetPlaceholderAttribute(const char* name);

        // Appends at the end of the child list and takes ownership. Returns 0.
        int Add(std::unique_ptr<Chunk> child);
        // Makes a chunk and splices it in as this chunk's next sibling. Needs a parent
        // to own it; returns the new chunk, or null for a chunk without a parent.
        Chunk* InsertAfter(const char* name, int32_t type, const void* data, uint32_t length,
                           bool copy = true);
        Chunk* LinkAfter(std::unique_ptr<Chunk> other);

        // Appends a deep copy of the other chunk's tree under a new name. 0 on success.
        int Graft(const char* name, const Chunk& other);
        // Graft of the other document's root; 1 when it has none.
        int GraftDocument(const char* name, const IDF& other);

        // Finds the chunk anywhere below, unlinks and deletes it.
        bool RemoveDescendant(Chunk* chunk);

        // First child of that name ignoring case; a null name gives the first child.
        Chunk* Find(const char* name) const;
        Chunk* FindNth(const char* name, int n) const;
        // 0: this chunk; 1: its first child; n >= 2: descendant n - 2 in pre-order (a
        // chunk before its children), so for a flat list child n - 2. Null past the end.
        Chunk* NthNode(int n) const;
        Chunk* NthChild(int n) const;
        Chunk* FollowingSibling(int n) const;
        Chunk* GetNext() const { return next; }
        Chunk* GetPrevious() const { return previous; }
        Chunk* FirstChild() const { return firstChild; }
        Chunk* LastChild() const { return lastChild; }
        Chunk* LastAdded() const { return lastAdded; }
        Chunk* Parent() const { return parent; }

        int NodeCount() const;
        int ChildCount() const;
        uint64_t TotalSize() const;
        uint32_t ElementCount() const;

        const char* GetName() const { return name.c_str(); }
        void SetName(const char* newName);
        // The value, null when there is none.
        void* GetData() { return data.empty() ? nullptr : data.data(); }
        const void* GetData() const { return data.empty() ? nullptr : data.data(); }
        int32_t GetType() const { return type; }
        uint32_t GetLength() const { return length; }
        bool IsBad() const { return bad; }

        // Read only the bytes the value has; fewer are zero-extended.
        int32_t GetInt() const;
        int16_t GetShort() const;
        int GetBool() const;
        const char* GetString() const;

        const void* GetChildData(const char* childName) const;
        const char* GetChildString(const char* childName) const;
        int32_t GetChildInt(const char* childName) const; // -1 when absent
        int GetChildBool(const char* childName) const;    // 0 when absent

        // Appends the text form at the given indent; "\n" for each line end.
        void WriteText(std::string& out, int indent) const;
        // Appends the XML form at the given indent.
        void WriteXml(std::string& out, int indent) const;

        bool allowDuplicates = false;
        bool closeTagFirstWord = false;
        bool isAttribute = false;
        bool xmlTagRun = false;
        bool xmlSelfClose = false;

    private:
        Chunk() = default;
        static std::unique_ptr<Chunk> Read(InputStream& stream, int depth, int64_t limit, bool& endOfList);
        Chunk* SetChild(const char* name, int32_t type, const void* data, uint32_t length, bool attribute);
        void Unlink();
        void WriteValueText(std::string& out, int indent) const;
        void WriteValueXml(std::string& out, int indent) const;

        std::string name;
        bool bad = false;
        bool partial = false; // reading failed before its own value was complete
        uint32_t length = 0;
        std::vector<unsigned char> data;
        int32_t type = 0;
        Chunk* parent = nullptr;
        Chunk* firstChild = nullptr;
        Chunk* lastChild = nullptr;
        Chunk* next = nullptr;
        Chunk* previous = nullptr;
        Chunk* lastAdded = nullptr;

        friend class IDF;
    };

    // Nesting deeper than this is taken as a damaged file.
    static constexpr int maxDepth = 256;

    // An empty document: root "Header" of type 0.
    IDF();
    // Reads the file, as FromFile.
    explicit IDF(const char* fileName);
    ~IDF();
    IDF(const IDF&) = delete;
    IDF& operator=(const IDF&) = delete;

    // Reads the file. A missing file is a good empty document; one that cannot be
    // opened, does not begin with "IDF {" or is damaged is bad, and the chunks read
    // before the fault stay. Returns !IsBad().
    bool FromFile(const char* fileName);
    bool IsBad() const { return bad; }
    Chunk* Root() const { return root.get(); }
    const char* FileName() const { return fileName.empty() ? nullptr : fileName.c_str(); }

    int Set(const char* name, int32_t type, const void* data, uint32_t length);
    int SetInSection(const char* section, const char* name, int32_t type, const void* data, uint32_t length);
    int SetBool(const char* name, bool value);
    // Set inside the named root child; 4 when that child is absent, else 0.
    int SetInChunk(const char* chunkName, const char* name, int32_t type, const void* data, uint32_t length);

    Chunk* Find(const char* name) const;
    Chunk* FindInSection(const char* section, const char* name) const;
    Chunk* NthNode(int n) const;
    Chunk* FindNth(const char* name, int n) const;

    const void* GetData(const char* name) const;
    const void* GetDataInSection(const char* section, const char* name) const;
    int32_t GetInt(const char* name) const;
    int32_t GetIntInSection(const char* section, const char* name) const;
    int16_t GetShort(const char* name) const;
    int16_t GetShortInSection(const char* section, const char* name) const;

    // Deletes the chunk from the tree (the root too, leaving no root).
    bool Remove(Chunk* chunk);
    // Renames a root child; its new name, or null when absent.
    const char* Rename(const char* oldName, const char* newName);
    // The name when no root child has it, else the name and the first free number.
    std::string UniqueName(const char* name) const;
    std::string UniqueNameInSection(const char* section, const char* name) const;

    // Writes the text form to the file (or to the name the document was read from).
    // The old file is replaced only once the new one is completely written; false
    // when there is no name or any write fails.
    bool WriteText(const char* target = nullptr) const;
    // The text form as written, with CR LF line ends.
    std::string TextForm() const;

    // Writes the XML form (see idfxml.cpp); false as WriteText.
    bool WriteXml(const char* target, const char* rootElement, const char* doctype) const;
    std::string XmlForm(const char* rootElement, const char* doctype) const;

private:
    Chunk& EnsureRoot();

    bool bad = false;
    bool copyValues = true;
    std::string fileName;
    std::unique_ptr<Chunk> root;
};
