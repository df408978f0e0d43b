/*
 * Answers look-ups in the element tables of three code pages: SyncML (0), MetInf (1) and DevInf
 * (2). The first look-up by token or name builds one index over all pages, which later calls share
 * and do not change. The results are pointers into the page tables, so those must last as long as
 * the index. The file also creates command objects for the table rows and maps version codes to
 * public identifiers.
 */
#include "syncml/parser/codepages.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/filterobject.h"
#include "syncml/commands/headerobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/commands/mapobject.h"
#include "syncml/commands/resultobject.h"
#include "syncml/commands/searchobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/commands/syncobject.h"

#include "syncmodel/devinf/devinfcodec.h"

#include <QHash>

#include <vector>

namespace syncml::codepages {

// The body is visible in this source file only, so other files link against the explicit
// instantiations below. A table row for a new object type needs its own line there, or linking
// fails.
template<typename Object>
std::unique_ptr<CXMLObject> makeObject()
{
    return std::make_unique<Object>();
}

// The objects of the rows' commands and containers.
template std::unique_ptr<CXMLObject> makeObject<CSMLAddObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLAlertObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLAtomicObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLCopyObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLDeleteObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLExecObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLFilterObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLGetObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLHeaderObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLMapObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLMoveObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLPutObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLReplaceObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLResultObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLSearchObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLSequenceObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLStatusObject>();
template std::unique_ptr<CXMLObject> makeObject<CSMLSyncObject>();

namespace {

/// The DevInf page, from the one list of its elements that device information is written with.
std::span<const Element> devInfPage()
{
    // Built on the first call and not changed afterwards, so spans over it and pointers to its
    // elements stay valid.
    static const std::vector<Element> elements = [] {
        std::vector<Element> made;
        for (const syncmodel::devinf::Element& element : syncmodel::devinf::elements()) {
            if (element.empty)
                made.push_back({element.token, element.name, Read::AlwaysEmpty, Written::Empty,
                                kMarker, Otherwise::Plain});
            else
                made.push_back({element.token, element.name, Read::ByContentBit,
                                Written::WithContent, kNone, Otherwise::Plain});
        }
        return made;
    }();
    return elements;
}

// The last column is the messageVersion that messageId compares; 0 marks a row that is not for a
// message. The final row has no text identifier, so code that walks this list must expect a null
// pointer there.
constexpr PublicId kPublicIds[] = {
    {4049, "-//SYNCML//DTD SyncML 1.0//EN", 0, kSyncML10},
    {4051, "-//SYNCML//DTD SyncML 1.1//EN", 0, kSyncML11},
    {4609, "-//SYNCML//DTD SyncML 1.2//EN", 0, kSyncML12},
    {4050, "-//SYNCML//DTD DevInf 1.0//EN", 2, 0},
    {4052, "-//SYNCML//DTD DevInf 1.1//EN", 2, 0},
    {4611, "-//SYNCML//DTD DevInf 1.2//EN", 2, 0},
    {4131, nullptr, 2, 0},
};
// Refers to the row by position, so a row inserted above it would change the fallback of
// messageId.
constexpr const PublicId& kSyncML11Id = kPublicIds[1];

constexpr int kPageCount = 3;
// A WBXML tag byte keeps its identity in the low six bits; 0x40 flags content and 0x80 attributes.
// With this mask 0x6D and 0x2D both look up slot 0x2D.
constexpr std::uint8_t kTokenBits = 0x3F;

/// Look-up of each page by token and by name, made once.
struct Index
{
    const Element* byToken[kPageCount][kTokenBits + 1] = {};
    QHash<QString, const Element*> byName[kPageCount];

    // If a page lists a token or a name twice, the later row wins. The constructor may use page()
    // but not byToken() or byName(), which would enter index() again while its static is still
    // being built.
    Index()
    {
        for (int p = 0; p < kPageCount; ++p) {
            for (const Element& element : page(p)) {
                byToken[p][element.token & kTokenBits] = &element;
                byName[p].insert(QString::fromUtf16(element.name), &element);
            }
        }
    }
};

const Index& index()
{
    static const Index table;
    return table;
}

// Maps -1 to page 0 and passes other numbers through unchecked. Code that indexes an array with
// the result has to ask isKnownPage first, as 7 would stay 7.
int pageNumber(std::int32_t codePage)
{
    return codePage == -1 ? 0 : codePage;
}

} // namespace

bool isKnownPage(std::int32_t codePage)
{
    return codePage >= -1 && codePage < kPageCount;
}

// An unknown page gives an empty span, so a loop over it simply does nothing.
std::span<const Element> page(std::int32_t codePage)
{
    switch (pageNumber(codePage)) {
    case 0:
        return rows::kSyncML;
    case 1:
        return rows::kMetInf;
    case 2:
        return devInfPage();
    default:
        return {};
    }
}

const Element* byToken(std::int32_t codePage, std::uint8_t token)
{
    return isKnownPage(codePage) ? index().byToken[pageNumber(codePage)][token & kTokenBits]
                                 : nullptr;
}

const Element* byName(std::int32_t codePage, const QString& name)
{
    // The hash yields a null pointer for a name it does not hold. Names are compared with regard
    // to case.
    return isKnownPage(codePage) ? index().byName[pageNumber(codePage)].value(name) : nullptr;
}

// Pages are tried in ascending order, so a name found on both page 0 and page 2 gives the element
// of page 0.
const Element* onAnyPage(const QString& name)
{
    for (int p = 0; p < kPageCount; ++p) {
        if (const Element* element = index().byName[p].value(name))
            return element;
    }
    return nullptr;
}

std::span<const PublicId> publicIds()
{
    return kPublicIds;
}

const PublicId& messageId(std::int16_t versionCode)
{
    for (const PublicId& id : kPublicIds) {
        // Without the test for 0, a version code of 0 would match the first DevInf row, 4050. As
        // it is, 0 and unknown codes fall through to the SyncML 1.1 row.
        if (id.messageVersion != 0 && id.messageVersion == versionCode)
            return id;
    }
    return kSyncML11Id;
}

} // namespace syncml::codepages
