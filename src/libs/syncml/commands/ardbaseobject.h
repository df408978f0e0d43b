#pragma once

#include "syncml/objects/credmetaobject.h"
#include "syncml/objects/itemholder.h"

#include "platform/export.h"

namespace syncml {

/// What Add, Replace and Delete share: the Items of the records they carry and the change
/// record of the phone data application (not owned). Written in the order CmdID, NoResp,
/// (Archive, SftDel,) Cred, Meta, Item…
class KAVREL_EXPORT CSMLARDBaseObject : public CSMLCredMetaObject, public CSMLItemHolder
{
public:
    ~CSMLARDBaseObject() override;

    /// 0, 1 without Item or with a dropped Item, E_FAIL without the command's tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, or E_FAIL without CmdID, Cred and Meta.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    CEntryStatusObject* GetEntryStatus() const { return m_entryStatus; }
    void SetEntryStatus(CEntryStatusObject* status) { m_entryStatus = status; }

protected:
    explicit CSMLARDBaseObject(const QString& name);
    /// The flags that Delete writes after NoResp.
    virtual void appendFlags(CByteStream&, bool) const {}
    virtual void parseFlags(CTagPtrArray*, int, int) {}

private:
    CEntryStatusObject* m_entryStatus = nullptr;
};

class KAVREL_EXPORT CSMLAddObject : public CSMLARDBaseObject
{
public:
    CSMLAddObject();
};

class KAVREL_EXPORT CSMLReplaceObject : public CSMLARDBaseObject
{
public:
    CSMLReplaceObject();
};

/// A Delete, with its Archive and SftDel flags.
class KAVREL_EXPORT CSMLDeleteObject : public CSMLARDBaseObject
{
public:
    CSMLDeleteObject();

    bool GetArchive() const { return m_archive; }
    void SetArchive(bool archive) { m_archive = archive; }
    bool GetSftDel() const { return m_softDelete; }
    void SetSftDel(bool softDelete) { m_softDelete = softDelete; }

protected:
    void appendFlags(CByteStream& out, bool wbxml) const override;
    void parseFlags(CTagPtrArray* tags, int start, int end) override;

private:
    bool m_archive = false;
    bool m_softDelete = false;
};

} // namespace syncml
