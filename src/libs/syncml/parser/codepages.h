#pragma once

// The elements of the SyncML, MetInf and DevInf code pages: one row for each element holds all
// that the codec knows of it — its token, its name, how a scanned tag of it is read, how it is
// written, and what the message walk makes of it. The token constants of the writers
// (`syncml/parser/tokens.h`), the parser's look-ups and the walk are all read from these rows.

#include "syncml/codec.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace syncml {

class CSMLAddObject;
class CSMLAlertObject;
class CSMLAtomicObject;
class CSMLCopyObject;
class CSMLDeleteObject;
class CSMLExecObject;
class CSMLFilterObject;
class CSMLGetObject;
class CSMLHeaderObject;
class CSMLMapObject;
class CSMLMoveObject;
class CSMLPutObject;
class CSMLReplaceObject;
class CSMLResultObject;
class CSMLSearchObject;
class CSMLSequenceObject;
class CSMLStatusObject;
class CSMLSyncObject;

namespace codepages {

/// How a scanned tag is read: by the content bit of its tag byte, or always as an empty element.
enum class Read { ByContentBit, AlwaysEmpty };
/// How the element is written in WBXML: with content, as an empty element, or not at all.
enum class Written { WithContent, Empty, NotWritten };

/// The object the message walk makes for the element's own tag.
enum class Shape {
    None,      ///< no object of its own kind
    Command,   ///< "<Name>": its command object, which reads the whole element
    Container, ///< "<Name>": its container object; the walk goes on into its commands
    Marker,    ///< "<Name/>": an empty marker
    Final,     ///< "<Final>" or "<Final/>", the first of a message only: an empty marker
};

using MakeObject = std::unique_ptr<CXMLObject> (*)();

/// Makes the command or container object; instantiated in codepages.cpp for the classes below.
template<typename Object>
std::unique_ptr<CXMLObject> makeObject();

struct Object
{
    Shape shape;
    MakeObject make; ///< null but for commands and containers
};

template<typename Command>
inline constexpr Object command{Shape::Command, &makeObject<Command>};
template<typename Container>
inline constexpr Object container{Shape::Container, &makeObject<Container>};
inline constexpr Object kMarker{Shape::Marker, nullptr};
inline constexpr Object kFinal{Shape::Final, nullptr};
inline constexpr Object kNone{Shape::None, nullptr};

/// What the walk makes of any other tag of the element.
enum class Otherwise {
    Held,  ///< nothing: the object that holds the element reads it
    Plain, ///< a plain object: a structural element, or the end marker of a container
};

struct Element
{
    std::uint8_t token;
    const char16_t* name;
    Read read;
    Written written;
    Object object;
    Otherwise otherwise;
};

namespace rows {

constexpr auto C = Read::ByContentBit;
constexpr auto E = Read::AlwaysEmpty;
constexpr auto W = Written::WithContent;
constexpr auto WE = Written::Empty;
constexpr auto N = Written::NotWritten;
constexpr auto H = Otherwise::Held;
constexpr auto P = Otherwise::Plain;

inline constexpr Element kSyncML[] = {
    {0x05, u"Add", C, W, command<CSMLAddObject>, H},
    {0x06, u"Alert", C, W, command<CSMLAlertObject>, H},
    {0x07, u"Archive", E, WE, kMarker, H},
    {0x08, u"Atomic", C, W, container<CSMLAtomicObject>, P},
    {0x09, u"Chal", C, W, kNone, H},
    {0x0A, u"Cmd", C, W, kNone, H},
    {0x0B, u"CmdID", C, W, kNone, H},
    {0x0C, u"CmdRef", C, W, kNone, H},
    {0x0D, u"Copy", C, W, command<CSMLCopyObject>, H},
    {0x0E, u"Cred", C, W, kNone, H},
    {0x0F, u"Data", C, W, kNone, H},
    {0x10, u"Delete", C, W, command<CSMLDeleteObject>, H},
    {0x11, u"Exec", C, W, command<CSMLExecObject>, H},
    {0x12, u"Final", E, WE, kFinal, H},
    {0x13, u"Get", C, W, command<CSMLGetObject>, H},
    {0x14, u"Item", C, W, kNone, H},
    {0x15, u"Lang", C, W, kNone, H},
    {0x16, u"LocName", C, W, kNone, H},
    {0x17, u"LocURI", C, W, kNone, H},
    {0x18, u"Map", C, W, command<CSMLMapObject>, H},
    {0x19, u"MapItem", C, W, kNone, H},
    {0x1A, u"Meta", C, W, kNone, H},
    {0x1B, u"MsgID", C, W, kNone, H},
    {0x1C, u"MsgRef", C, W, kNone, H},
    {0x1D, u"NoResp", E, WE, kMarker, H},
    {0x1E, u"NoResults", E, WE, kMarker, H},
    {0x1F, u"Put", C, W, command<CSMLPutObject>, H},
    {0x20, u"Replace", C, W, command<CSMLReplaceObject>, H},
    {0x21, u"RespURI", C, W, kNone, H},
    {0x22, u"Results", C, W, command<CSMLResultObject>, H},
    {0x23, u"Search", C, W, command<CSMLSearchObject>, H},
    {0x24, u"Sequence", C, W, container<CSMLSequenceObject>, P},
    {0x25, u"SessionID", C, W, kNone, H},
    {0x26, u"SftDel", E, WE, kMarker, H},
    {0x27, u"Source", C, W, kNone, H},
    {0x28, u"SourceRef", C, W, kNone, H},
    {0x29, u"Status", C, W, command<CSMLStatusObject>, H},
    {0x2A, u"Sync", C, W, container<CSMLSyncObject>, P},
    {0x2B, u"SyncBody", C, W, kNone, P},
    {0x2C, u"SyncHdr", C, W, command<CSMLHeaderObject>, P},
    {0x2D, u"SyncML", C, W, kNone, P},
    {0x2E, u"Target", C, W, kNone, H},
    {0x2F, u"TargetRef", C, W, kNone, H},
    {0x31, u"VerDTD", C, W, kNone, H},
    {0x32, u"VerProto", C, W, kNone, H},
    {0x33, u"NumberOfChanges", C, N, kNone, H},
    {0x34, u"MoreData", E, N, kMarker, P},
    {0x35, u"Field", C, W, kNone, H},
    {0x36, u"Filter", C, W, command<CSMLFilterObject>, H},
    {0x37, u"Record", C, W, kNone, H},
    {0x38, u"FilterType", C, W, kNone, H},
    {0x39, u"SourceParent", C, W, kNone, H},
    {0x3A, u"TargetParent", C, W, kNone, H},
    {0x3B, u"Move", C, W, command<CSMLMoveObject>, P},
};

inline constexpr Element kMetInf[] = {
    {0x05, u"Anchor", C, W, kNone, H},      {0x06, u"EMI", C, W, kNone, H},
    {0x07, u"Format", C, W, kNone, H},      {0x08, u"FreeID", C, W, kNone, H},
    {0x09, u"FreeMem", C, W, kNone, H},     {0x0A, u"Last", C, W, kNone, H},
    {0x0B, u"Mark", C, W, kNone, H},        {0x0C, u"MaxMsgSize", C, W, kNone, H},
    {0x0D, u"Mem", C, W, kNone, H},         {0x0E, u"MetInf", C, W, kNone, H},
    {0x0F, u"Next", C, W, kNone, H},        {0x10, u"NextNonce", C, N, kNone, H},
    {0x11, u"SharedMem", C, W, kMarker, H}, {0x12, u"Size", C, W, kNone, H},
    {0x13, u"Type", C, W, kNone, H},        {0x14, u"Version", C, W, kNone, H},
    {0x15, u"MaxObjSize", C, N, kNone, H},  {0x16, u"FieldLevel", C, WE, kMarker, H},
};

} // namespace rows

/// The token of the element of the page; a name the page lacks does not compile.
consteval std::uint8_t tokenOf(std::span<const Element> page, std::u16string_view name)
{
    for (const Element& element : page) {
        if (name == element.name)
            return element.token;
    }
    throw "the code page has no element of this name";
}

/// The page's elements, or an empty span for an unknown page (−1 is the SyncML page). The DevInf
/// page is made from the rows that device information is written with; its empty elements are
/// markers, and its tags make plain objects.
std::span<const Element> page(std::int32_t codePage);
bool isKnownPage(std::int32_t codePage);
/// The element of the token, or null.
const Element* byToken(std::int32_t codePage, std::uint8_t token);
/// The element of the name (case-sensitive), or null.
const Element* byName(std::int32_t codePage, const QString& name);
/// The element of the name on the SyncML, else the MetInf, else the DevInf page, or null.
const Element* onAnyPage(const QString& name);

/// The public identifiers: numeric, text, the code page each selects, and for those of SyncML
/// messages the session's version code they are written for (0 for the others).
struct PublicId
{
    std::uint32_t number;
    const char* text;
    std::int32_t codePage;
    std::int16_t messageVersion;
};
std::span<const PublicId> publicIds();
/// The identifier of a SyncML message of the session's version: 1.1 for any other code.
const PublicId& messageId(std::int16_t versionCode);

} // namespace codepages
} // namespace syncml
