#pragma once

#include "syncml/codec.h"

#include "platform/export.h"

#include <QList>
#include <QString>

#include <memory>

namespace syncml {

/// WBXML code pages of SyncML.
enum CodePage : std::int32_t {
    kSyncMLPage = 0,
    kMetInfPage = 1,
    kDevInfPage = 2,
};

/// The reader of SyncML messages: the look-ups of tokens, names and public identifiers in the code
/// pages (`syncml/parser/codepages.h`), and the walk that turns a complete message into a flat list
/// of element objects (one object per command, containers as a start object, their commands and an
/// end marker). It also builds the WBXML header of outgoing messages.
class KAVREL_EXPORT CSMLParser : public CXMLParser
{
public:
    explicit CSMLParser(CStreamHandler* source);
    ~CSMLParser() override;

    HRESULT TokenToName(std::uint8_t token, QString* name, std::int32_t codePage) override;
    HRESULT NameToToken(const QString& name, const QString& attributes, std::uint8_t* token,
                        std::int32_t codePage) override;
    /// Appends the objects of the first complete message to the object array: always 0.
    HRESULT BuildObjects() override;
    HRESULT SetPublicId(std::uint32_t publicId) override;
    HRESULT SetPublicIdText(const CByteStream& publicId) override;
    HRESULT CheckRoot(std::uint8_t token) override;

    /// The WBXML header of a message of the session's version: the public identifier as a
    /// number when the last message read had one, else as a string. Empty without a version.
    CByteStream BuildWbxmlHeader(const CProtocolMode* version) override;

    /// Where the objects go (owned by the caller).
    void SetObjectArray(CXMLObjectArray* objects, std::int32_t owner = 0);
    int GetCompleteMessageCount() const { return int(m_messageEnds.size()); }
    /// The index in the object array of the n-th message's SyncML end marker (from 1), or −1.
    int GetMessageEnd(int n) const;
    /// Removes the first complete message's tags and bytes; the objects stay. The tags that
    /// remain keep pointing at their bytes and at each other, so that `BuildObjects` then reads
    /// the next message when its tags are complete.
    void DiscardFirstMessage();
    bool IsReady() const { return true; }

private:
    /// The object the walk makes of the tag at the index, or null when its holder reads it.
    std::unique_ptr<CXMLObject> makeObject(int index, bool& finalSeen, bool& skipToPair,
                                           std::int32_t& flags, std::int32_t& type) const;
    void nameObject(CXMLObject& object, std::int32_t type, int index);
    /// Deletes the first `count` tags; the others keep their pairs under their new indexes.
    void removeTags(int count);

    CXMLObjectArray* m_objects = nullptr;
    std::int32_t m_owner = 0;
    QList<int> m_messageEnds;
};

} // namespace syncml
