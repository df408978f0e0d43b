#pragma once

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"
#include "syncmodel/vobject/ownedarray.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace syncmodel {

class CProtocolMode;
class CStreamHandler;
class CTagPtrArray;
class CXMLParser;

/// Kinds of element object.
enum XmlObjectType : std::int32_t {
    /// Start tag, content, end tag.
    kXmlElement = 0,
    /// The end tag alone: it closes an open element written before.
    kXmlEndMarker = 1,
    /// "<name/>".
    kXmlEmptyElement = 2,
};

/// The base of every element that the sync family reads from or writes to XML and WBXML. It
/// writes its tags around the content that a derived class supplies, as text or WBXML, and
/// keeps the bytes of the last write.
class KAVREL_EXPORT CXMLObject
{
public:
    CXMLObject() = default;
    virtual ~CXMLObject();

    CXMLObject(const CXMLObject&) = delete;
    CXMLObject& operator=(const CXMLObject&) = delete;

    std::int16_t GetType() const { return std::int16_t(m_type); }
    void SetType(std::int32_t type) { m_type = type; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetAttributes() const { return m_attributes; }
    void SetAttributes(const QString& attributes) { m_attributes = attributes; }
    std::int32_t GetFlags() const { return m_flags; }
    /// Not 0: an open element, written without its end tag.
    void SetFlags(std::int32_t flags) { m_flags = flags; }

    /// Fills the object from the tags of its own range [start, end]: negative when the element is
    /// unusable, 0 complete, 1 with something optional missing. The base reads nothing.
    virtual HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end);
    /// The element with everything below it: the output size, or −1 (and no output) on failure.
    virtual int Write(bool wbxml, CXMLParser* parser, const CProtocolMode* version);
    /// The start or end tag alone, replacing `out`: 0, 1 for an empty name (nothing written), or
    /// E_FAIL for WBXML without a parser or a name without a token.
    virtual HRESULT WriteTag(CByteStream* out, bool start, bool wbxml, CXMLParser* parser);
    /// The bytes between the tags, replacing `out`. The base writes nothing.
    virtual HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                 const CProtocolMode* version);

    /// E_FAIL when nothing was written, 1 when the output is empty, else 0 with a copy.
    HRESULT GetOutput(CByteStream& out) const;
    std::int32_t GetOutputSize() const { return m_outputSize; }

protected:
    /// Drops the output: the size becomes −1.
    void ClearOutput();
    /// Keeps the bytes as the output and answers their size.
    int SetOutput(CByteStream bytes);

private:
    std::int32_t m_type = kXmlElement;
    QString m_name;
    QString m_attributes;
    std::int32_t m_flags = 0;
    std::unique_ptr<CByteStream> m_output;
    std::int32_t m_outputSize = -1;
};

/// Element objects, owned.
class KAVREL_EXPORT CXMLObjectArray : public COwnedArray<CXMLObject>
{
};

/// The text in a CDATA section; a "]]>" inside it splits the section there, so that the text
/// reads back whole. An empty text stays empty.
KAVREL_EXPORT void WrapCData(QString& text);
KAVREL_EXPORT void WrapCDataBytes(CByteStream& bytes);

} // namespace syncmodel
