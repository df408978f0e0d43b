#pragma once

#include "syncml/codec.h"

#include "platform/export.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace syncml {

/// The Mem values of a Meta: −1 means absent.
struct KAVREL_EXPORT MetaMem
{
    std::int32_t freeId = -1;
    std::int32_t freeMem = -1;
    bool sharedMem = false;
};

/// A pair of sync anchors.
class KAVREL_EXPORT MetAnchorObject
{
public:
    const QString& GetLast() const { return m_last; }
    void SetLast(const QString& last) { m_last = last; }
    const QString& GetNext() const { return m_next; }
    void SetNext(const QString& next) { m_next = next; }

private:
    QString m_last;
    QString m_next;
};

/// A Meta element and its MetInf values, for commands, Items, credentials, challenges and the
/// header. Text XML carries no MetInf wrapper: each child has "xmlns='syncml:metinf'". WBXML
/// writes the children on the MetInf code page, switched to and back around them. On reading,
/// children directly inside Meta and inside a MetInf wrapper are both taken.
class KAVREL_EXPORT CSMLMetaObject : public CXMLObject
{
public:
    CSMLMetaObject();

    /// 0, or E_FAIL without the Meta tags in the range. Only fields whose elements are present
    /// change; EMI entries are appended.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    int Write(bool wbxml, CXMLParser* parser, const CProtocolMode* version) override;
    /// 0, or 1 (nothing written) without an output or a parser.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetFormat() const { return m_format; }
    void SetFormat(const QString& format) { m_format = format; }
    const QString& GetType() const { return m_type; }
    void SetType(const QString& type) { m_type = type; }
    const QString& GetMark() const { return m_mark; }
    void SetMark(const QString& mark) { m_mark = mark; }
    const QString& GetSize() const { return m_size; }
    void SetSize(const QString& size) { m_size = size; }
    const QString& GetLastAnchor() const { return m_anchor.GetLast(); }
    void SetLastAnchor(const QString& last) { m_anchor.SetLast(last); }
    const QString& GetNextAnchor() const { return m_anchor.GetNext(); }
    void SetNextAnchor(const QString& next) { m_anchor.SetNext(next); }
    const QString& GetVersion() const { return m_version; }
    void SetVersion(const QString& version) { m_version = version; }
    /// As it stands in the message (Base64 text when the format is "b64").
    const QString& GetNextNonce() const { return m_nextNonce; }
    void SetNextNonce(const QString& nonce) { m_nextNonce = nonce; }
    /// 0: absent.
    std::int32_t GetMaxMsgSize() const { return m_maxMsgSize; }
    void SetMaxMsgSize(std::int32_t size) { m_maxMsgSize = size; }
    std::int32_t GetMaxObjSize() const { return m_maxObjSize; }
    void SetMaxObjSize(std::int32_t size) { m_maxObjSize = size; }
    std::int32_t GetFreeID() const { return m_mem.freeId; }
    void SetFreeID(std::int32_t value) { m_mem.freeId = value; }
    std::int32_t GetFreeMem() const { return m_mem.freeMem; }
    void SetFreeMem(std::int32_t value) { m_mem.freeMem = value; }
    bool GetSharedMem() const { return m_mem.sharedMem; }
    void SetSharedMem(bool shared) { m_mem.sharedMem = shared; }
    void AddEMI(const QString& emi) { m_emi.append(emi); }
    bool GetFieldLevel() const { return m_fieldLevel; }
    void SetFieldLevel(bool fieldLevel) { m_fieldLevel = fieldLevel; }

private:
    void parseValues(CTagPtrArray* tags, CStreamHandler* source, int start, int end);
    void parseAnchor(CTagPtrArray* tags, CStreamHandler* source, int start, int end);
    void parseMem(CTagPtrArray* tags, CStreamHandler* source, int start, int end);
    void writeAnchor(CByteStream& out, bool wbxml) const;
    void writeMem(CByteStream& out, bool wbxml) const;

    QString m_format;
    QString m_type;
    QString m_mark;
    QString m_size;
    MetaMem m_mem;
    MetAnchorObject m_anchor;
    QString m_version;
    QString m_nextNonce;
    std::int32_t m_maxMsgSize = 0;
    std::int32_t m_maxObjSize = 0;
    QStringList m_emi;
    bool m_fieldLevel = false;
};

} // namespace syncml
