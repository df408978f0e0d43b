#pragma once

#include "logml/enclogobject.h"

#include "platform/export.h"
#include "syncmodel/xml/xmlparser.h"

#include <QString>

#include <memory>

namespace logml {

/// The first pass over a log file: finds its `EncLogML` element and restores the LogML document
/// inside it, which `CLMLParser` then reads.
class KAVREL_EXPORT CLMLEncParser : public syncmodel::CXMLParser
{
public:
    explicit CLMLEncParser(syncmodel::CStreamHandler* source);

    syncmodel::HRESULT TokenToName(std::uint8_t token, QString* name,
                                   std::int32_t codePage) override;
    syncmodel::HRESULT NameToToken(const QString& name, const QString& attributes,
                                   std::uint8_t* token, std::int32_t codePage) override;
    syncmodel::HRESULT BuildObjects() override { return FindEncodedLog(); }
    syncmodel::HRESULT SetPublicId(std::uint32_t publicId) override;
    syncmodel::HRESULT SetPublicIdText(const syncmodel::CByteStream& publicId) override;
    syncmodel::HRESULT CheckRoot(std::uint8_t token) override;

    /// 0 when an `EncLogML` element was restored, 1 when there is none, or the failure of the
    /// last one that could not be.
    syncmodel::HRESULT FindEncodedLog();
    /// The restored document, or null.
    const CEncLogObject* GetEncodedLog() const { return m_encodedLog.get(); }

private:
    std::unique_ptr<CEncLogObject> m_encodedLog;
};

/// The whole file: 0, 1 when fewer bytes came than it has, E_FAIL when it cannot be opened.
KAVREL_EXPORT syncmodel::HRESULT ReadFileToBytes(const QString& path, QByteArray& bytes);

} // namespace logml
