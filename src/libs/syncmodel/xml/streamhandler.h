#pragma once

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"
#include "syncmodel/xml/binarystringtable.h"

#include "platform/export.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace platform {
class ResourceModule;
}

namespace syncmodel {

/// A saved read position.
struct StreamPosition
{
    std::int32_t first = -1;
    std::int32_t second = -1;
    std::int32_t position = -1;
};

/// The byte channel between a transport and the codec: incoming packages are appended to its
/// input and read byte by byte from a read position (−1 before the first byte); outgoing
/// messages are left in its output. Reads past the end are no error: they answer 1 (E_ABORT for
/// the WBXML primitives) and put the position back to −1.
class KAVREL_EXPORT CStreamHandler
{
public:
    CStreamHandler() = default;
    explicit CStreamHandler(const CByteStream& input, bool directOpaqueCopy = false);
    virtual ~CStreamHandler();

    CStreamHandler(const CStreamHandler&) = delete;
    CStreamHandler& operator=(const CStreamHandler&) = delete;

    virtual int SetOutput(const CByteStream* message);
    /// Takes the bytes: 1 for none or an empty stream.
    virtual int AppendInput(std::unique_ptr<CByteStream> bytes);
    virtual HRESULT MoveFirst(std::uint8_t* byte = nullptr);
    virtual HRESULT MoveLast(std::uint8_t* byte = nullptr);
    virtual HRESULT MoveNext(std::uint8_t* byte = nullptr);
    virtual HRESULT MovePrev(std::uint8_t* byte = nullptr);
    virtual HRESULT GetCurrent(std::uint8_t* byte = nullptr);

    int SetOwnerWindow(std::int32_t window);
    std::int32_t GetPosition() const { return m_markers.position; }
    void SetPosition(std::int32_t position) { m_markers.position = position; }
    HRESULT SavePosition(StreamPosition* marker, bool after) const;
    HRESULT RestorePosition(const StreamPosition* marker);
    void ResetMarkers() { m_markers = {}; }
    bool IsConsumed() const;
    /// −1 without input.
    std::int32_t GetInputSize() const;
    const CByteStream* GetInput() const { return m_input.get(); }
    bool IsWbxml() const { return m_wbxml; }
    void SetWbxml(bool wbxml) { m_wbxml = wbxml; }

    /// A WBXML multi-byte integer of at most five bytes; E_ABORT when the data ended first,
    /// E_FAIL for a longer integer.
    HRESULT ReadMbUInt32(std::uint32_t* value);
    /// Appends the bytes up to, not including, the next zero byte.
    HRESULT ReadInlineString(CByteStream& out);
    /// Reads an index and appends the table's string there. E_INVALIDARG, appending nothing,
    /// for an index at or beyond the table's end.
    HRESULT ReadTableString(CByteStream& out, std::uint32_t* index,
                            const CBinaryStringTable& table);
    /// Reads a length and that many bytes. E_ABORT, reading nothing more, when fewer are there.
    HRESULT ReadOpaque(CByteStream& out, std::uint32_t* length);

    HRESULT CopyInputBytes(CByteStream& out, std::int32_t from, std::int32_t count) const;
    HRESULT GetInputText(QString& out, std::int32_t from, std::int32_t count,
                         unsigned codePage) const;
    /// Removes the bytes up to and including `last`.
    HRESULT DiscardInput(std::int32_t last);
    std::unique_ptr<CByteStream> TakeOutput() { return std::move(m_output); }
    const CByteStream* GetOutput() const { return m_output.get(); }
    void ClearAll();

    void SetHeaderLines(const QStringList& lines) { m_headerLines = lines; }
    /// The text after "Content-Type:" of the first header line that has it, without leading
    /// blanks and parameters.
    QString GetContentType() const;

private:
    bool m_wbxml = false;
    bool m_consumed = false;
    std::int32_t m_ownerWindow = 0;
    StreamPosition m_markers;
    QStringList m_headerLines;
    std::unique_ptr<CByteStream> m_input;
    std::unique_ptr<CByteStream> m_output;
    bool m_directOpaqueCopy = false;
};

/// An authentication nonce: eight upper-case hexadecimal digits from the system's random source.
KAVREL_EXPORT QString MakeNonce();
/// Category of a SyncML data-type code: the data-type index of the settings, 8 for others.
KAVREL_EXPORT std::int16_t MapTypeCode(std::int16_t code);
/// The texts of the data types of a mask, one a line, from the language resources.
KAVREL_EXPORT QString DescribeDataTypes(std::uint16_t mask,
                                        const platform::ResourceModule* strings);
/// True when the text is the number written with "%d".
KAVREL_EXPORT bool EqualsNumber(const QString& text, std::int32_t number);

} // namespace syncmodel
