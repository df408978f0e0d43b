#pragma once

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"
#include "syncmodel/xml/binarystringtable.h"
#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/tagptrarray.h"

#include "platform/export.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace syncmodel {

class CProtocolMode;

/// Kinds that `TokenToName` answers.
enum TokenKind : int {
    kElementToken = 0,
    kGlobalToken = 1,
    kEmptyElementToken = 2,
};

/// Told the position reached and the document's size, once per block of bytes scanned.
using ScanProgress = std::function<void(std::int32_t position, std::int32_t size)>;

/// The base of the sync family's XML and WBXML readers. It scans the bytes of a stream handler
/// once, front to back, into a list of tags; WBXML tokens become the tag texts text XML would
/// have given. A scan can stop at a safe point and resume when more bytes have arrived. When
/// the root's end tag has been seen, the tags are paired and `BuildObjects` runs.
///
/// Damaged input ends the scan with E_FAIL: a string-table index outside the table, or a
/// multi-byte integer of more than five bytes. A length beyond the bytes that are there is read
/// as a document not complete yet; nothing is allocated for what a count claims.
class KAVREL_EXPORT CXMLParser
{
public:
    CXMLParser();
    virtual ~CXMLParser();

    CXMLParser(const CXMLParser&) = delete;
    CXMLParser& operator=(const CXMLParser&) = delete;

    /// 0 for a complete document (or nothing scanned), 3 when more input is needed (call again
    /// with `resume`), E_UNEXPECTED when the input ended inside CDATA and `stopInsideCdata` is
    /// set, E_FAIL without a stream handler or for damaged WBXML.
    HRESULT ParseStream(bool formatKnown, bool resume, bool stopInsideCdata);

    /// The name of a WBXML token on the code page; the kinds of `TokenKind`, or a failure.
    virtual HRESULT TokenToName(std::uint8_t token, QString* name, std::int32_t codePage) = 0;
    virtual HRESULT NameToToken(const QString& name, const QString& attributes, std::uint8_t* token,
                                std::int32_t codePage);
    /// Called once a complete document has been scanned and paired.
    virtual HRESULT BuildObjects() = 0;
    virtual bool UsesLevelPairing() { return true; }
    virtual HRESULT SetPublicId(std::uint32_t publicId);
    virtual HRESULT SetPublicIdText(const CByteStream& publicId);
    /// Switches the scan to WBXML when the first element is of the reader's kind.
    virtual HRESULT CheckRoot(std::uint8_t token) = 0;
    /// The WBXML header of an outgoing message of the version: empty bytes for readers that do
    /// not write WBXML.
    virtual CByteStream BuildWbxmlHeader(const CProtocolMode* version);

    /// The XML declaration or WBXML header, then the body, as the stream handler's output.
    /// E_FAIL without a stream handler, for an empty body or a refused output.
    HRESULT WriteMessage(const CByteStream* body, const CProtocolMode* version);

    CTagPtrArray& GetTokens() { return m_tags; }
    const CTagPtrArray& GetTokens() const { return m_tags; }
    bool IsWbxml() const { return m_wbxml; }
    bool UsesKnownPublicIds() const { return m_knownPublicId; }
    std::unique_ptr<CByteStream> TakeReceivedCopy() { return std::move(m_receivedCopy); }
    std::unique_ptr<CByteStream> TakeSentCopy() { return std::move(m_sentCopy); }

    void SetStreamHandler(CStreamHandler* handler) { m_stream = handler; }
    CStreamHandler* GetStreamHandler() const { return m_stream; }
    void SetProgress(ScanProgress progress) { m_progress = std::move(progress); }
    void SetRootName(const QString& name) { m_rootName = name; }
    const QString& GetRootName() const { return m_rootName; }
    void SetPublicIdentifierText(const QString& text) { m_publicIdText = text; }
    std::int32_t GetCodePage() const { return m_codePage; }
    void SetCodePage(std::int32_t codePage) { m_codePage = codePage; }
    void SetWbxml(bool wbxml) { m_wbxml = wbxml; }
    /// Keep a copy of each complete document (readers set it from bit 0x4000 of the logging
    /// level).
    void SetKeepReceivedCopy(bool keep) { m_keepReceivedCopy = keep; }
    /// Keep a copy of each message written, for the log.
    void SetKeepSentCopy(bool keep) { m_keepSentCopy = keep; }

    /// Reads attribute strings after an element token up to 0x00 or END; names and values
    /// alternate. 1 for any other token.
    HRESULT ReadWbxmlAttributes(CByteStreamArray& names, CByteStreamArray& values);

private:
    enum class Step { Go, Stop, Fail, StopInCdata };

    void startScan(bool resume, HRESULT& result);
    Step decideFormat(std::uint8_t first);
    Step readHeader(std::uint8_t first);
    Step scanText(std::uint8_t byte);
    /// After a '<': a CDATA section, or the start of a tag, comment or declaration.
    Step scanOpening();
    Step scanCdataStart(std::int32_t opening, bool wasInsideTag);
    /// "<![" that begins no CDATA section is not markup: its bytes stay content (or part of the
    /// tag it stands in) and are scanned again from the byte after its '<'.
    Step keepOpeningAsText(std::int32_t opening, bool wasInsideTag);
    Step scanCdata();
    Step scanToken(std::uint8_t token);
    /// An element of that name, its attributes read where the token says it has some.
    Step scanElement(const QString& name, std::uint8_t token, bool empty);
    /// An element whose name the string table holds, as a writer gives a tag that its code page
    /// lacks.
    Step scanLiteral(std::uint8_t token);
    Step scanGlobalToken(std::uint8_t token);
    Step skipTokenData(std::uint8_t token);
    /// The text of a tag without attributes, one copy per name and kind for the whole document:
    /// a document repeats a few names many times, and each tag shares the copy.
    const QString& sharedTagText(const QString& name, TagKind kind);
    void appendTag(CTag tag);
    void saveResumePoint(bool after);
    void finishDocument(HRESULT& result);
    QString attributeText(const CByteStreamArray& names, const CByteStreamArray& values) const;
    void reportProgress(bool force);

    ScanProgress m_progress;
    CByteStream m_tagBuffer;
    bool m_insideTag = false;
    std::int32_t m_level = 0;
    CBinaryStringTable m_stringTable;
    QStringList m_openElements;
    QString m_rootName;
    QString m_publicIdText;
    bool m_wbxml = false;
    bool m_knownPublicId = false;
    std::int32_t m_codePage = -1;
    CStreamHandler* m_stream = nullptr;
    StreamPosition m_resumePoint;
    std::int32_t m_resumeCodePage = -1;
    std::int32_t m_resumeLevel = 0;
    CTagPtrArray m_tags;
    std::array<QHash<QString, QString>, 3> m_tagTexts;
    std::unique_ptr<CByteStream> m_receivedCopy;
    std::unique_ptr<CByteStream> m_sentCopy;
    int m_failures = 0;
    int m_firstNewTag = 0;
    bool m_formatDecided = false;
    bool m_stopInsideCdata = false;
    bool m_keepReceivedCopy = false;
    bool m_keepSentCopy = false;
    HRESULT m_result = S_OK;
    std::int32_t m_lastReported = 0;
};

/// WBXML tag byte: bit 0x40 when content follows, 0x80 when attributes follow.
KAVREL_EXPORT std::uint8_t WbxmlTagByte(std::uint8_t token, bool content, bool attributes);
KAVREL_EXPORT void SplitWbxmlTagByte(std::uint8_t token, bool& content, bool& attributes);
/// "<name[ attributes]>", the text in UTF-8 as given, "</name>".
KAVREL_EXPORT int WriteTextElement(CByteStream& out, const QString& text, const QString& name,
                                   const QString& attributes = {});
/// The token with content, an inline string of the text in UTF-8, END.
KAVREL_EXPORT int WriteWbxmlTextElement(CByteStream& out, const QString& text, std::uint8_t token);
/// Replaces `out` by an opaque item of the data; 1 for empty data.
KAVREL_EXPORT int WriteWbxmlOpaque(CByteStream& out, const CByteStream& data);
KAVREL_EXPORT int AppendWbxmlOpaqueText(CByteStream& out, const QString& text);
KAVREL_EXPORT int AppendWbxmlOpaqueBytes(CByteStream& out, const CByteStream& data);

} // namespace syncmodel
