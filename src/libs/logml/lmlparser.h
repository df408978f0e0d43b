#pragma once

#include "platform/export.h"
#include "syncmodel/xml/xmlparser.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {
class ResourceModule;
}

namespace logml {

class CLogObject;
class CLogObjectPtrArray;

/// The reader of a LogML document, WBXML or XML text: one element of the log for each element
/// of the body, inserted into the target in sort-key order.
class KAVREL_EXPORT CLMLParser : public syncmodel::CXMLParser
{
public:
    explicit CLMLParser(syncmodel::CStreamHandler* source = nullptr);

    /// The texts of failures come from the language module; without one they are empty.
    void SetLanguage(const platform::ResourceModule* language) { m_language = language; }

    syncmodel::HRESULT TokenToName(std::uint8_t token, QString* name,
                                   std::int32_t codePage) override;
    syncmodel::HRESULT NameToToken(const QString& name, const QString& attributes,
                                   std::uint8_t* token, std::int32_t codePage) override;
    /// Fills the target anew: 0, or 1 with `m_strError` set when the document is no log or
    /// holds no element.
    syncmodel::HRESULT BuildObjects() override;
    syncmodel::HRESULT SetPublicId(std::uint32_t publicId) override;
    syncmodel::HRESULT SetPublicIdText(const syncmodel::CByteStream& publicId) override;
    syncmodel::HRESULT CheckRoot(std::uint8_t token) override;

    /// The header's time as the document holds it ("20090105T143000").
    const QString& GetHeaderTime() const { return m_strHeaderTime; }
    /// Whether the build has run, as it does when the scan reached the document's end.
    bool IsBuilt() const { return m_built; }
    syncmodel::HRESULT GetBuildResult() const { return m_buildResult; }

    QString m_strError;
    CLogObjectPtrArray* m_pTarget = nullptr;
    std::vector<std::uint32_t> m_readWarnings;
    CLogObject* m_pFileNameElement = nullptr;

private:
    syncmodel::HRESULT buildObjects();
    /// Inserts a body element in sort order, noting a warning's place and the file name.
    void insert(std::unique_ptr<CLogObject> element);
    void readHeader(CLogObject& header);
    QString text(std::uint32_t id) const;

    const platform::ResourceModule* m_language = nullptr;
    QString m_strHeaderTime;
    bool m_built = false;
    syncmodel::HRESULT m_buildResult = syncmodel::S_FALSE;
};

/// Strings of the language module.
inline constexpr std::uint32_t kNotALogString = 3195;
inline constexpr std::uint32_t kEmptyLogString = 3092;

/// Whether the bytes are LogML's public identifier.
KAVREL_EXPORT bool IsLogMLPublicId(const syncmodel::CByteStream& publicId);

} // namespace logml
