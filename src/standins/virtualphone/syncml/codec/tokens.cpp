/*
 * Translates between names and WBXML tokens, and between document types and public identifiers, by
 * scanning small constant tables. A name or token means something only together with its page, so
 * both lookups take one and tableOf() picks the table. The writer goes from names to tokens and
 * from root and version to an identifier; the reader goes the other way. Nothing here keeps state,
 * and an unknown value gives 0, an empty name or no page.
 */
#include "virtualphone/syncml/codec/tokens.h"

#include <algorithm>
#include <span>

namespace virtualphone::syncml {
namespace {

// One name of a code page, with its token as it stands in the low six bits of a tag byte, without
// the content and attribute bits.
struct Token
{
    std::uint8_t token;
    const char* name;
};

// Tokens start at 0x05, as WBXML keeps 0x00 to 0x04 for its global tokens on each page. 0x30 has
// no row, so a message that uses it reads as an unknown tag.
constexpr Token kSyncMLPage[] = {
    {0x05, "Add"},          {0x06, "Alert"},
    {0x07, "Archive"},      {0x08, "Atomic"},
    {0x09, "Chal"},         {0x0A, "Cmd"},
    {0x0B, "CmdID"},        {0x0C, "CmdRef"},
    {0x0D, "Copy"},         {0x0E, "Cred"},
    {0x0F, "Data"},         {0x10, "Delete"},
    {0x11, "Exec"},         {0x12, "Final"},
    {0x13, "Get"},          {0x14, "Item"},
    {0x15, "Lang"},         {0x16, "LocName"},
    {0x17, "LocURI"},       {0x18, "Map"},
    {0x19, "MapItem"},      {0x1A, "Meta"},
    {0x1B, "MsgID"},        {0x1C, "MsgRef"},
    {0x1D, "NoResp"},       {0x1E, "NoResults"},
    {0x1F, "Put"},          {0x20, "Replace"},
    {0x21, "RespURI"},      {0x22, "Results"},
    {0x23, "Search"},       {0x24, "Sequence"},
    {0x25, "SessionID"},    {0x26, "SftDel"},
    {0x27, "Source"},       {0x28, "SourceRef"},
    {0x29, "Status"},       {0x2A, "Sync"},
    {0x2B, "SyncBody"},     {0x2C, "SyncHdr"},
    {0x2D, "SyncML"},       {0x2E, "Target"},
    {0x2F, "TargetRef"},    {0x31, "VerDTD"},
    {0x32, "VerProto"},     {0x33, "NumberOfChanges"},
    {0x34, "MoreData"},     {0x35, "Field"},
    {0x36, "Filter"},       {0x37, "Record"},
    {0x38, "FilterType"},   {0x39, "SourceParent"},
    {0x3A, "TargetParent"}, {0x3B, "Move"},
};

constexpr Token kMetInfPage[] = {
    {0x05, "Anchor"},     {0x06, "EMI"},        {0x07, "Format"}, {0x08, "FreeID"},
    {0x09, "FreeMem"},    {0x0A, "Last"},       {0x0B, "Mark"},   {0x0C, "MaxMsgSize"},
    {0x0D, "Mem"},        {0x0E, "MetInf"},     {0x0F, "Next"},   {0x10, "NextNonce"},
    {0x11, "SharedMem"},  {0x12, "Size"},       {0x13, "Type"},   {0x14, "Version"},
    {0x15, "MaxObjSize"}, {0x16, "FieldLevel"},
};

constexpr Token kDevInfPage[] = {
    {0x05, "CTCap"},
    {0x06, "CTType"},
    {0x07, "DataStore"},
    {0x08, "DataType"},
    {0x09, "DevID"},
    {0x0A, "DevInf"},
    {0x0B, "DevTyp"},
    {0x0C, "DisplayName"},
    {0x0D, "DSMem"},
    {0x0E, "Ext"},
    {0x0F, "FwV"},
    {0x10, "HwV"},
    {0x11, "Man"},
    {0x12, "MaxGUIDSize"},
    {0x13, "MaxID"},
    {0x14, "MaxMem"},
    {0x15, "Mod"},
    {0x16, "OEM"},
    {0x17, "ParamName"},
    {0x18, "PropName"},
    {0x19, "Rx"},
    {0x1A, "Rx-Pref"},
    {0x1B, "SharedMem"},
    {0x1C, "Size"},
    {0x1D, "SourceRef"},
    {0x1E, "SwV"},
    {0x1F, "SyncCap"},
    {0x20, "SyncType"},
    {0x21, "Tx"},
    {0x22, "Tx-Pref"},
    {0x23, "ValEnum"},
    {0x24, "VerCT"},
    {0x25, "VerDTD"},
    {0x26, "Xnam"},
    {0x27, "Xval"},
    {0x28, "UTC"},
    {0x29, "SupportNumberOfChanges"},
    {0x2A, "SupportLargeObjs"},
    {0x2B, "Property"},
    {0x2C, "PropParam"},
    {0x2D, "MaxOccur"},
    {0x2E, "NoTruncate"},
    {0x2F, "MaxSize"},
    {0x30, "Filter-Rx"},
    {0x31, "FilterCap"},
    {0x32, "FilterKeyword"},
    {0x33, "FieldLevel"},
    {0x34, "SupportHierarchicalSync"},
};

std::span<const Token> tableOf(Page page)
{
    switch (page) {
    case Page::SyncML:
        return kSyncMLPage;
    case Page::MetInf:
        return kMetInfPage;
    case Page::DevInf:
        return kDevInfPage;
    }
    // Reached only by a Page value outside the enumeration; the empty table then finds nothing.
    return {};
}

// A document type that a WBXML header can name by number or by text, with the page its first tag
// is read on and the root and version by which the writer looks it up.
struct PublicId
{
    std::uint32_t id;
    const char* text;
    Page page;
    const char* root;
    Version version;
};

constexpr PublicId kPublicIds[] = {
    {0x0FD3, "-//SYNCML//DTD SyncML 1.1//EN", Page::SyncML, "SyncML", Version::V11},
    {0x1201, "-//SYNCML//DTD SyncML 1.2//EN", Page::SyncML, "SyncML", Version::V12},
    {0x0FD4, "-//SYNCML//DTD DevInf 1.1//EN", Page::DevInf, "DevInf", Version::V11},
    {0x1203, "-//SYNCML//DTD DevInf 1.2//EN", Page::DevInf, "DevInf", Version::V12},
    {0x0FD1, "-//SYNCML//DTD SyncML 1.0//EN", Page::SyncML, "", Version::V11},
    {0x0FD2, "-//SYNCML//DTD DevInf 1.0//EN", Page::DevInf, "", Version::V11},
    {0x1023, "", Page::DevInf, "", Version::V11},
};

} // namespace

std::uint8_t tokenOf(Page page, QByteArrayView name)
{
    for (const Token& row : tableOf(page)) {
        if (name == row.name)
            return row.token;
    }
    // 0 can stand for no token, since no table has a row for it.
    return 0;
}

QByteArray nameOf(Page page, std::uint8_t token)
{
    // The same token differs by page: 0x0A is Cmd in SyncML, Last in MetInf and DevInf in DevInf.
    const auto table = tableOf(page);
    const auto row = std::ranges::find(table, token, &Token::token);
    return row == table.end() ? QByteArray() : QByteArray(row->name);
}

std::uint32_t publicIdOf(QByteArrayView rootName, Version version)
{
    // The root and the version must both match: SyncML in V12 gives 0x1201, in V11 0x0FD3.
    for (const PublicId& row : kPublicIds) {
        if (rootName == row.root && row.version == version)
            return row.id;
    }
    return 0;
}

std::optional<Page> pageOfPublicId(std::uint32_t publicId)
{
    const auto row = std::ranges::find(kPublicIds, publicId, &PublicId::id);
    return row == std::end(kPublicIds) ? std::nullopt : std::optional(row->page);
}

std::optional<Page> pageOfPublicIdText(QByteArrayView text)
{
    for (const PublicId& row : kPublicIds) {
        // A row without a text is passed over, or it would match the empty text that the WBXML
        // reader hands in for an offset it cannot resolve.
        if (*row.text && text == row.text)
            return row.page;
    }
    return std::nullopt;
}

} // namespace virtualphone::syncml
