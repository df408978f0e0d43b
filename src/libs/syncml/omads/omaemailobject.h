#pragma once

#include "syncml/codec.h"

#include "platform/export.h"

#include "syncmodel/vobject/ownedarray.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace syncml {

/// An OMA DS e-mail document ("application/vnd.omads-email+xml", root Email): five flags, three
/// dates as they stand, and the RFC 822 message (emailitem). Text XML only.
class KAVREL_EXPORT COMAEmailObject : public CXMLObject
{
public:
    /// A flag that the document did not give.
    static constexpr std::uint16_t kNotSet = 0xFFFF;
    enum Flag { kRead, kForwarded, kReplied, kDeleted, kFlagged, kFlagCount };
    enum Date { kReceived, kCreated, kModified, kDateCount };

    COMAEmailObject();

    /// 0, or E_FAIL without the Email tags in the range.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, or E_FAIL for WBXML, without output or parser, or with nothing to write.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    std::uint16_t GetFlag(Flag flag) const { return m_flags[flag]; }
    void SetFlag(Flag flag, std::uint16_t value) { m_flags[flag] = value; }
    const QString& GetDate(Date date) const { return m_dates[date]; }
    void SetDate(Date date, const QString& text) { m_dates[date] = text; }
    const CByteStream& GetEmailItem() const { return m_item; }
    void SetEmailItem(const CByteStream& item) { m_item = item; }

private:
    std::uint16_t m_flags[kFlagCount] = {kNotSet, kNotSet, kNotSet, kNotSet, kNotSet};
    QString m_dates[kDateCount];
    CByteStream m_item;
};

/// E-mail documents, owned.
class KAVREL_EXPORT COMAEmailObjectArray : public syncmodel::COwnedArray<COMAEmailObject>
{
};

/// An OMA DS folder document ("application/vnd.omads-folder+xml", root Folder). Text XML only.
class KAVREL_EXPORT COMAFolderObject : public CXMLObject
{
public:
    enum Attribute {
        kHidden,
        kSystem,
        kArchived,
        kDelete,
        kWritable,
        kReadable,
        kExecutable,
        kAttributeCount
    };
    enum Date { kCreated, kModified, kAccessed, kDateCount };

    COMAFolderObject() = default;

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetFolderName() const { return m_name; }
    void SetFolderName(const QString& name) { m_name = name; }
    const QString& GetDate(Date date) const { return m_dates[date]; }
    void SetDate(Date date, const QString& text) { m_dates[date] = text; }
    bool GetAttribute(Attribute attribute) const { return m_attributes[attribute]; }
    void SetAttribute(Attribute attribute, bool on) { m_attributes[attribute] = on; }
    const QString& GetRole() const { return m_role; }
    void SetRole(const QString& role) { m_role = role; }

private:
    QString m_name;
    QString m_dates[kDateCount];
    bool m_attributes[kAttributeCount] = {};
    QString m_role;
};

} // namespace syncml
