#include "syncml/omads/omaxmlparser.h"

namespace syncml {

COMAXMLParser::COMAXMLParser(CStreamHandler* source)
{
    SetStreamHandler(source);
    SetWbxml(false);
}

COMAXMLParser::~COMAXMLParser()
{
    GetTokens().DeleteAllTags();
}

HRESULT COMAXMLParser::TokenToName(std::uint8_t, QString*, std::int32_t)
{
    return syncmodel::E_NOTIMPL;
}

HRESULT COMAXMLParser::NameToToken(const QString&, const QString&, std::uint8_t*, std::int32_t)
{
    return syncmodel::E_NOTIMPL;
}

HRESULT COMAXMLParser::BuildObjects()
{
    return syncmodel::E_NOTIMPL;
}

} // namespace syncml
