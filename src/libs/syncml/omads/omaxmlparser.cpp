/*
 * Finds the first readable Email or Folder element among scanned tags and returns it as an object
 * owned by the caller. The tags must be scanned and paired before FindObject runs, because the
 * match index of a start tag gives the range to parse. Token look-up and object building are
 * answered with E_NOTIMPL.
 */
#include "syncml/omads/omaxmlparser.h"

#include "syncml/omads/omaemailobject.h"

#include "syncmodel/xml/tag.h"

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

namespace {

/// An element of the kind read from its own tags, or null.
template<typename Object>
std::unique_ptr<CXMLObject> readElement(CTagPtrArray& tags, CStreamHandler* source, int start)
{
    auto object = std::make_unique<Object>();
    const int end = tags.GetAt(start)->GetMatchIndex();
    // A match index below the start gives no usable range, so Parse is not tried on it.
    if (end < start || object->Parse(&tags, source, start, end) < 0)
        return {};
    return object;
}

} // namespace

std::unique_ptr<CXMLObject> COMAXMLParser::FindObject()
{
    const QString email = syncmodel::CTag::MakeTagText(u"Email"_qs, 0);
    const QString folder = syncmodel::CTag::MakeTagText(u"Folder"_qs, 0);
    CTagPtrArray& tags = GetTokens();
    for (int index = 0; index < tags.GetSize(); ++index) {
        const QString& text = tags.GetAt(index)->GetText();
        std::unique_ptr<CXMLObject> object;
        if (text == email)
            object = readElement<COMAEmailObject>(tags, GetStreamHandler(), index);
        else if (text == folder)
            object = readElement<COMAFolderObject>(tags, GetStreamHandler(), index);
        // An element that could not be read does not end the search: if the first Email fails, a
        // later Folder can still be returned.
        if (object)
            return object;
    }
    return {};
}

} // namespace syncml
