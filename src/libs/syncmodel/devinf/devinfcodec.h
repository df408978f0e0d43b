#pragma once

// What the device-information objects share: the DevInf code page's tokens, and the reading and
// writing of their child elements.

#include "platform/export.h"
#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace syncmodel {

class CProtocolMode;
class CStreamHandler;
class CTagPtrArray;
class CXMLParser;

namespace devinf {

/// The DevInf code page's number in a parser's token lookup.
inline constexpr std::int32_t kCodePage = 2;

/// Version codes of a writer's version source.
inline constexpr std::int16_t kDevInf10 = 1;
inline constexpr std::int16_t kDevInf11 = 2;
inline constexpr std::int16_t kDevInf12 = 4;
std::int16_t versionOf(const CProtocolMode* version);

/// An element of the DevInf code page: its token, its name, and whether it never holds content.
struct Element
{
    std::uint8_t token;
    const char16_t* name;
    bool empty;
};

/// Every element of the code page, in token order: the one place of its tokens.
inline constexpr Element kElements[] = {
    {0x05, u"CTCap", false},
    {0x06, u"CTType", false},
    {0x07, u"DataStore", false},
    {0x08, u"DataType", false},
    {0x09, u"DevID", false},
    {0x0A, u"DevInf", false},
    {0x0B, u"DevTyp", false},
    {0x0C, u"DisplayName", false},
    {0x0D, u"DSMem", false},
    {0x0E, u"Ext", false},
    {0x0F, u"FwV", false},
    {0x10, u"HwV", false},
    {0x11, u"Man", false},
    {0x12, u"MaxGUIDSize", false},
    {0x13, u"MaxID", false},
    {0x14, u"MaxMem", false},
    {0x15, u"Mod", false},
    {0x16, u"OEM", false},
    {0x17, u"ParamName", false},
    {0x18, u"PropName", false},
    {0x19, u"Rx", false},
    {0x1A, u"Rx-Pref", false},
    {0x1B, u"SharedMem", false},
    {0x1C, u"Size", false},
    {0x1D, u"SourceRef", false},
    {0x1E, u"SwV", false},
    {0x1F, u"SyncCap", false},
    {0x20, u"SyncType", false},
    {0x21, u"Tx", false},
    {0x22, u"Tx-Pref", false},
    {0x23, u"ValEnum", false},
    {0x24, u"VerCT", false},
    {0x25, u"VerDTD", false},
    {0x26, u"Xnam", false},
    {0x27, u"Xval", false},
    {0x28, u"UTC", true},
    {0x29, u"SupportNumberOfChanges", true},
    {0x2A, u"SupportLargeObjs", true},
    {0x2B, u"Property", false},
    {0x2C, u"PropParam", false},
    {0x2D, u"MaxOccur", false},
    {0x2E, u"NoTruncate", true},
    {0x2F, u"MaxSize", false},
    {0x30, u"Filter-Rx", false},
    {0x31, u"FilterCap", false},
    {0x32, u"FilterKeyword", false},
    {0x33, u"FieldLevel", true},
    {0x34, u"SupportHierarchicalSync", true},
};

/// The token of the element of that name; a name the page lacks does not compile.
consteval std::uint8_t token(std::u16string_view name)
{
    for (const Element& element : kElements) {
        if (name == element.name)
            return element.token;
    }
    throw "the DevInf code page has no element of this name";
}

inline constexpr std::uint8_t kCTCap = token(u"CTCap");
inline constexpr std::uint8_t kCTType = token(u"CTType");
inline constexpr std::uint8_t kDataStore = token(u"DataStore");
inline constexpr std::uint8_t kDataType = token(u"DataType");
inline constexpr std::uint8_t kDevID = token(u"DevID");
inline constexpr std::uint8_t kDevInf = token(u"DevInf");
inline constexpr std::uint8_t kDevTyp = token(u"DevTyp");
inline constexpr std::uint8_t kDisplayName = token(u"DisplayName");
inline constexpr std::uint8_t kDSMem = token(u"DSMem");
inline constexpr std::uint8_t kExt = token(u"Ext");
inline constexpr std::uint8_t kFwV = token(u"FwV");
inline constexpr std::uint8_t kHwV = token(u"HwV");
inline constexpr std::uint8_t kMan = token(u"Man");
inline constexpr std::uint8_t kMaxGUIDSize = token(u"MaxGUIDSize");
inline constexpr std::uint8_t kMaxID = token(u"MaxID");
inline constexpr std::uint8_t kMaxMem = token(u"MaxMem");
inline constexpr std::uint8_t kMod = token(u"Mod");
inline constexpr std::uint8_t kOEM = token(u"OEM");
inline constexpr std::uint8_t kParamName = token(u"ParamName");
inline constexpr std::uint8_t kPropName = token(u"PropName");
inline constexpr std::uint8_t kRx = token(u"Rx");
inline constexpr std::uint8_t kRxPref = token(u"Rx-Pref");
inline constexpr std::uint8_t kSharedMem = token(u"SharedMem");
inline constexpr std::uint8_t kSize = token(u"Size");
inline constexpr std::uint8_t kSourceRef = token(u"SourceRef");
inline constexpr std::uint8_t kSwV = token(u"SwV");
inline constexpr std::uint8_t kSyncCap = token(u"SyncCap");
inline constexpr std::uint8_t kSyncType = token(u"SyncType");
inline constexpr std::uint8_t kTx = token(u"Tx");
inline constexpr std::uint8_t kTxPref = token(u"Tx-Pref");
inline constexpr std::uint8_t kValEnum = token(u"ValEnum");
inline constexpr std::uint8_t kVerCT = token(u"VerCT");
inline constexpr std::uint8_t kVerDTD = token(u"VerDTD");
inline constexpr std::uint8_t kXnam = token(u"Xnam");
inline constexpr std::uint8_t kXval = token(u"Xval");
inline constexpr std::uint8_t kUTC = token(u"UTC");
inline constexpr std::uint8_t kSupportNumberOfChanges = token(u"SupportNumberOfChanges");
inline constexpr std::uint8_t kSupportLargeObjs = token(u"SupportLargeObjs");
inline constexpr std::uint8_t kProperty = token(u"Property");
inline constexpr std::uint8_t kPropParam = token(u"PropParam");
inline constexpr std::uint8_t kMaxOccur = token(u"MaxOccur");
inline constexpr std::uint8_t kNoTruncate = token(u"NoTruncate");
inline constexpr std::uint8_t kMaxSize = token(u"MaxSize");
inline constexpr std::uint8_t kFilterRx = token(u"Filter-Rx");
inline constexpr std::uint8_t kFilterCap = token(u"FilterCap");
inline constexpr std::uint8_t kFilterKeyword = token(u"FilterKeyword");
inline constexpr std::uint8_t kFieldLevel = token(u"FieldLevel");
inline constexpr std::uint8_t kSupportHierarchicalSync = token(u"SupportHierarchicalSync");

/// Every element of the code page, in token order.
KAVREL_EXPORT std::span<const Element> elements();

/// The element's own token, for a name the code page has; 0 otherwise.
std::uint8_t tokenOf(const QString& name);

// Reading: direct children of the range [from, to].

int findChild(CTagPtrArray* tags, const QString& name, int kind, int from, int to);
/// The index of the element's end tag, or the start index when it has none.
int endOf(CTagPtrArray* tags, int index);
/// The element's content as text; the field stays when it cannot be read.
void readText(CTagPtrArray* tags, CStreamHandler* source, int index, QString& field);
/// The child's content; true when the child was there.
bool readChild(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
               QString& field);
/// The leading decimal digits of the child's content.
bool readUnsigned(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
                  std::uint32_t& field);
bool readSigned(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
                std::int32_t& field);
/// Every child of the name in order, each search going on after the previous child.
void forEachChild(CTagPtrArray* tags, const QString& name, int from, int to,
                  const std::function<void(int index)>& visit);
/// The texts of every child of the name, appended.
void appendTexts(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
                 QStringList& list);
/// Both the start and the end tag of the element in the range.
bool hasElement(CTagPtrArray* tags, const QString& name, int from, int to);

/// Replaces the list by one object per child of the name, each parsed over the child's range;
/// one whose parse fails is dropped. Without such children the list is deleted. True when there
/// was a child.
template<typename Child>
bool parseList(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
               std::unique_ptr<CXMLObjectArray>& list)
{
    list.reset();
    if (findChild(tags, name, 0, from, to) < 0)
        return false;
    list = std::make_unique<CXMLObjectArray>();
    forEachChild(tags, name, from, to, [&](int index) {
        auto child = std::make_unique<Child>();
        if (succeeded(child->Parse(tags, source, index, endOf(tags, index))))
            list->Add(std::move(child));
    });
    return true;
}

// Writing: each appends to `out`.

void openElement(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token);
void closeElement(CByteStream& out, bool wbxml, const QString& name);
void writeText(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
               const QString& text);
void writeNumber(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                 std::int64_t number);
void writeEmpty(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token);
void writeTexts(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                const QStringList& texts);
/// Appends a child's bytes when its writer did not fail (`exact`: answered 0) and gave some;
/// false when it gave none.
bool appendChild(CByteStream& out, HRESULT result, const CByteStream& bytes, bool exact = false);

/// Creates the list when there is none: 0 made, 1 existed.
int createList(std::unique_ptr<CXMLObjectArray>& list);
/// Deletes the list with its objects: 0 deleted, 1 none.
int deleteList(std::unique_ptr<CXMLObjectArray>& list);

} // namespace devinf
} // namespace syncmodel
