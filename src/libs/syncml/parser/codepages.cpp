#include "syncml/parser/codepages.h"

#include "syncmodel/devinf/devinfcodec.h"

#include <QHash>

#include <vector>

namespace syncml::codepages {

namespace {

constexpr auto C = Read::ByContentBit;
constexpr auto E = Read::AlwaysEmpty;
constexpr auto W = Written::WithContent;
constexpr auto WE = Written::Empty;
constexpr auto N = Written::NotWritten;

constexpr Element kSyncML[] = {
    {0x05, u"Add", C, W},          {0x06, u"Alert", C, W},
    {0x07, u"Archive", E, WE},     {0x08, u"Atomic", C, W},
    {0x09, u"Chal", C, W},         {0x0A, u"Cmd", C, W},
    {0x0B, u"CmdID", C, W},        {0x0C, u"CmdRef", C, W},
    {0x0D, u"Copy", C, W},         {0x0E, u"Cred", C, W},
    {0x0F, u"Data", C, W},         {0x10, u"Delete", C, W},
    {0x11, u"Exec", C, W},         {0x12, u"Final", E, WE},
    {0x13, u"Get", C, W},          {0x14, u"Item", C, W},
    {0x15, u"Lang", C, W},         {0x16, u"LocName", C, W},
    {0x17, u"LocURI", C, W},       {0x18, u"Map", C, W},
    {0x19, u"MapItem", C, W},      {0x1A, u"Meta", C, W},
    {0x1B, u"MsgID", C, W},        {0x1C, u"MsgRef", C, W},
    {0x1D, u"NoResp", E, WE},      {0x1E, u"NoResults", E, WE},
    {0x1F, u"Put", C, W},          {0x20, u"Replace", C, W},
    {0x21, u"RespURI", C, W},      {0x22, u"Results", C, W},
    {0x23, u"Search", C, W},       {0x24, u"Sequence", C, W},
    {0x25, u"SessionID", C, W},    {0x26, u"SftDel", E, WE},
    {0x27, u"Source", C, W},       {0x28, u"SourceRef", C, W},
    {0x29, u"Status", C, W},       {0x2A, u"Sync", C, W},
    {0x2B, u"SyncBody", C, W},     {0x2C, u"SyncHdr", C, W},
    {0x2D, u"SyncML", C, W},       {0x2E, u"Target", C, W},
    {0x2F, u"TargetRef", C, W},    {0x31, u"VerDTD", C, W},
    {0x32, u"VerProto", C, W},     {0x33, u"NumberOfChanges", C, N},
    {0x34, u"MoreData", E, N},     {0x35, u"Field", C, W},
    {0x36, u"Filter", C, W},       {0x37, u"Record", C, W},
    {0x38, u"FilterType", C, W},   {0x39, u"SourceParent", C, W},
    {0x3A, u"TargetParent", C, W}, {0x3B, u"Move", C, W},
};

constexpr Element kMetInf[] = {
    {0x05, u"Anchor", C, W},    {0x06, u"EMI", C, W},        {0x07, u"Format", C, W},
    {0x08, u"FreeID", C, W},    {0x09, u"FreeMem", C, W},    {0x0A, u"Last", C, W},
    {0x0B, u"Mark", C, W},      {0x0C, u"MaxMsgSize", C, W}, {0x0D, u"Mem", C, W},
    {0x0E, u"MetInf", C, W},    {0x0F, u"Next", C, W},       {0x10, u"NextNonce", C, N},
    {0x11, u"SharedMem", C, W}, {0x12, u"Size", C, W},       {0x13, u"Type", C, W},
    {0x14, u"Version", C, W},   {0x15, u"MaxObjSize", C, N}, {0x16, u"FieldLevel", C, WE},
};

/// The DevInf page, from the one list of its elements that device information is written with.
std::span<const Element> devInfPage()
{
    static const std::vector<Element> elements = [] {
        std::vector<Element> made;
        for (const syncmodel::devinf::Element& element : syncmodel::devinf::elements())
            made.push_back(
                {element.token, element.name, element.empty ? E : C, element.empty ? WE : W});
        return made;
    }();
    return elements;
}

constexpr PublicId kPublicIds[] = {
    {4049, "-//SYNCML//DTD SyncML 1.0//EN", 0},
    {4051, "-//SYNCML//DTD SyncML 1.1//EN", 0},
    {4609, "-//SYNCML//DTD SyncML 1.2//EN", 0},
    {4050, "-//SYNCML//DTD DevInf 1.0//EN", 2},
    {4052, "-//SYNCML//DTD DevInf 1.1//EN", 2},
    {4611, "-//SYNCML//DTD DevInf 1.2//EN", 2},
    {4131, nullptr, 2},
};

constexpr int kPageCount = 3;

/// Look-up of each page by token and by name, made once.
struct Index
{
    const Element* byToken[kPageCount][64] = {};
    QHash<QString, const Element*> byName[kPageCount];

    Index()
    {
        for (int p = 0; p < kPageCount; ++p) {
            for (const Element& element : page(p)) {
                byToken[p][element.token & 0x3F] = &element;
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

int pageNumber(std::int32_t codePage)
{
    return codePage == -1 ? 0 : codePage;
}

} // namespace

bool isKnownPage(std::int32_t codePage)
{
    return codePage >= -1 && codePage < kPageCount;
}

std::span<const Element> page(std::int32_t codePage)
{
    switch (pageNumber(codePage)) {
    case 0:
        return kSyncML;
    case 1:
        return kMetInf;
    case 2:
        return devInfPage();
    default:
        return {};
    }
}

const Element* byToken(std::int32_t codePage, std::uint8_t token)
{
    return isKnownPage(codePage) ? index().byToken[pageNumber(codePage)][token & 0x3F] : nullptr;
}

const Element* byName(std::int32_t codePage, const QString& name)
{
    return isKnownPage(codePage) ? index().byName[pageNumber(codePage)].value(name) : nullptr;
}

std::span<const PublicId> publicIds()
{
    return kPublicIds;
}

} // namespace syncml::codepages
