#pragma once

#include "syncml/objects/credmetaobject.h"

#include "platform/export.h"

#include <QString>

#include <memory>

namespace syncml {

/// A Search: the query's Target and Sources. Written in the order CmdID, NoResp, NoResults,
/// Cred, Meta, Target, Source…, Lang, Data; Lang and Data are not read.
class KAVREL_EXPORT CSMLSearchObject : public CSMLCredMetaObject
{
public:
    CSMLSearchObject();
    ~CSMLSearchObject() override;

    /// 0, 1 without Target, its LocURI or Source, E_FAIL without the Search tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 when Target was left out, E_FAIL without CmdID, NoResp and Meta.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    bool GetNoResults() const { return m_noResults; }
    void SetNoResults(bool noResults) { m_noResults = noResults; }
    const QString& GetLang() const { return m_lang; }
    void SetLang(const QString& lang) { m_lang = lang; }
    const QString& GetData() const { return m_data; }
    void SetData(const QString& data) { m_data = data; }
    const QString& GetTargetLocURI() const { return m_targetUri; }
    void SetTargetLocURI(const QString& text) { m_targetUri = text; }
    const QString& GetTargetLocName() const { return m_targetName; }
    void SetTargetLocName(const QString& text) { m_targetName = text; }

    /// Of `CSMLSourceItemObject`; null until made.
    CXMLObjectArray* GetSources() const { return m_sources.get(); }
    int CreateSources();
    int DeleteSources();

private:
    bool m_noResults = false;
    QString m_lang;
    QString m_data;
    QString m_targetUri;
    QString m_targetName;
    std::unique_ptr<CXMLObjectArray> m_sources;
};

} // namespace syncml
