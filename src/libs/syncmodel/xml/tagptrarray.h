#pragma once

#include "syncmodel/results.h"
#include "syncmodel/xml/binarystringtable.h"
#include "syncmodel/xml/tag.h"

#include "platform/export.h"

#include <functional>
#include <memory>
#include <vector>

namespace syncmodel {

class CStreamHandler;

/// Told the number of steps done and to do while tags are paired.
using PairingProgress = std::function<void(std::int32_t done, std::int32_t total)>;

/// The tags of a document in order, owned, with the document's WBXML flag and string table. The
/// tags lie in blocks that never move, so that a document's many small tags are neither
/// allocated nor freed one by one, and a tag's address holds until the tags are deleted.
class KAVREL_EXPORT CTagPtrArray
{
public:
    CTagPtrArray() = default;
    ~CTagPtrArray() { DeleteAllTags(); }

    CTagPtrArray(const CTagPtrArray&) = delete;
    CTagPtrArray& operator=(const CTagPtrArray&) = delete;

    int Add(std::unique_ptr<CTag> tag);
    int Add(CTag tag);
    int GetSize() const { return m_size; }
    /// Null outside the array.
    CTag* GetAt(int index) const;
    CTag* GetLast() const { return GetAt(m_size - 1); }
    void DeleteAllTags();

    bool IsBinary() const { return m_binary; }
    void SetBinary(bool binary) { m_binary = binary; }
    void SetStringTable(const CBinaryStringTable& table) { m_stringTable = table; }

    /// The first direct child of the range [from, to] with the tag text of (name, kind),
    /// stepping over nested elements; −1 when there is none. `to` −1 is the last index.
    int FindTag(const QString& name, int kind, int from = 0, int to = -1) const;
    /// The end tag that closes the first start tag of the name in the range, or −1.
    int FindClosingTag(const QString& name, int from = 0, int to = -1) const;

    /// The element's content as text. Text XML: references decoded outside CDATA sections, and
    /// the text around and between sections joined. WBXML: every string and opaque piece joined.
    HRESULT GetContentText(int index, CStreamHandler* stream, QString* out,
                           unsigned codePage) const;
    /// The element's content as bytes, decoded and joined as for the text (a numeric reference
    /// becomes the UTF-8 of its character).
    HRESULT GetContentBytes(int index, CStreamHandler* stream, CByteStream* out) const;

    /// Pairs start and end tags by name, counting nested tags of the same name; with
    /// `sameLevelOnly` only an end tag at the start's level closes it. Linear in the tags but
    /// for a logarithm, also when many are never closed.
    void PairTags(const PairingProgress& progress, bool sameLevelOnly);
    /// Pairs level by level, with one list of end tags per level: linear in the tags.
    void PairTagsByLevel(const PairingProgress& progress);
    int ShiftOffsets(std::int32_t delta);

private:
    /// Start of the content and its length up to the pair's end tag; false without a pair.
    bool contentRange(int index, std::int32_t& offset, std::int32_t& length) const;
    HRESULT readWbxmlPieces(int index, CStreamHandler* stream, CByteStream& out,
                            bool& wholeRange) const;

    static constexpr int kBlockShift = 8;
    static constexpr int kBlockSize = 1 << kBlockShift;

    /// The tag at an index inside the array.
    CTag& tagAt(int index) const
    {
        return (
            *m_blocks[std::size_t(index >> kBlockShift)])[std::size_t(index & (kBlockSize - 1))];
    }

    /// Each holds at most `kBlockSize` tags, room reserved when it is made.
    std::vector<std::unique_ptr<std::vector<CTag>>> m_blocks;
    int m_size = 0;
    bool m_binary = false;
    CBinaryStringTable m_stringTable;
};

/// Replaces "&amp;", "&lt;", "&gt;", "&apos;", "&quot;" and numeric character references.
KAVREL_EXPORT QString DecodeXmlReferences(const QString& text);

} // namespace syncmodel
