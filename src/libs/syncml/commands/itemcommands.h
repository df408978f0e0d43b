#pragma once

#include "syncml/objects/credmetaobject.h"
#include "syncml/objects/itemholder.h"

#include "platform/export.h"

#include <QString>

#include <memory>

namespace syncml {

/// A Put: Lang and Items; an Item whose Meta (or the Put's) names a device information type
/// carries that document as its DevInf after reading. Written in the order CmdID, NoResp, Lang,
/// Cred, Meta, Item…
class KAVREL_EXPORT CSMLPutObject : public CSMLCredMetaObject, public CSMLItemHolder
{
public:
    CSMLPutObject();
    ~CSMLPutObject() override;

    /// 0, 1 without Item or with a dropped Item, E_FAIL without the command's tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 when no Item wrote anything, E_FAIL for an empty command.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetLang() const { return m_lang; }
    void SetLang(const QString& lang) { m_lang = lang; }

protected:
    CSMLPutObject(const QString& name, bool readsDevInf);

private:
    QString m_lang;
    bool m_readsDevInf;
};

/// A Get: as a Put, but its Items never become device information.
class KAVREL_EXPORT CSMLGetObject : public CSMLPutObject
{
public:
    CSMLGetObject();
};

/// A Copy: Items, no Lang. Written in the order CmdID, NoResp, Cred, Meta, Item…
class KAVREL_EXPORT CSMLCopyObject : public CSMLCredMetaObject, public CSMLItemHolder
{
public:
    CSMLCopyObject();
    ~CSMLCopyObject() override;

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

protected:
    explicit CSMLCopyObject(const QString& name);
    /// True when the command may be refused as empty for this version.
    virtual bool refusesEmpty(const CProtocolMode*) const { return true; }
};

/// A Move of SyncML 1.2: as a Copy, with the change record of the phone data application; an
/// Item without TargetParent and SourceParent reads with the result 1.
class KAVREL_EXPORT CSMLMoveObject : public CSMLCopyObject
{
public:
    CSMLMoveObject();
    ~CSMLMoveObject() override;

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;

    CEntryStatusObject* GetEntryStatus() const { return m_entryStatus; }
    void SetEntryStatus(CEntryStatusObject* status) { m_entryStatus = status; }

protected:
    bool refusesEmpty(const CProtocolMode* version) const override;

private:
    CEntryStatusObject* m_entryStatus = nullptr;
};

/// An Exec: one Item and a second Meta read from the same Meta element, written after Cred and
/// Meta for SyncML 1.1 and 1.2.
class KAVREL_EXPORT CSMLExecObject : public CSMLCredMetaObject
{
public:
    CSMLExecObject();
    ~CSMLExecObject() override;

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    CSMLItemObject* GetItem() const { return m_item.get(); }
    int CreateItem();
    int DeleteItem();
    CSMLMetaObject* GetSecondMeta() const { return m_secondMeta.get(); }
    int CreateSecondMeta();
    int DeleteSecondMeta();

private:
    std::unique_ptr<CSMLItemObject> m_item;
    std::unique_ptr<CSMLMetaObject> m_secondMeta;
};

} // namespace syncml
