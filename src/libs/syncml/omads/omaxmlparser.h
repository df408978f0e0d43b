#pragma once

#include "syncml/codec.h"

#include "platform/export.h"

#include <memory>

namespace syncml {

/// The scanner of OMA DS e-mail and folder documents: text XML only, no token tables and no
/// root, so a scan never completes by itself; callers pair the tags and look for their element.
class KAVREL_EXPORT COMAXMLParser : public CXMLParser
{
public:
    explicit COMAXMLParser(CStreamHandler* source);
    ~COMAXMLParser() override;

    HRESULT TokenToName(std::uint8_t, QString*, std::int32_t) override;
    HRESULT NameToToken(const QString&, const QString&, std::uint8_t*, std::int32_t) override;
    HRESULT BuildObjects() override;
    HRESULT SetPublicId(std::uint32_t) override { return 0; }
    HRESULT SetPublicIdText(const CByteStream&) override { return 0; }
    /// Never switches to WBXML.
    HRESULT CheckRoot(std::uint8_t) override { return 1; }

    /// The first e-mail or folder element of the scanned and paired tags that reads whole, in
    /// document order; null when none does.
    std::unique_ptr<CXMLObject> FindObject();
};

} // namespace syncml
