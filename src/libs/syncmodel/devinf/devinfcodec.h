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

namespace syncmodel {

class CProtocolMode;
class CStreamHandler;
class CTagPtrArray;
class CXMLParser;

namespace devinf {

/// Tokens of the DevInf code page.
enum Token : std::uint8_t {
    kCTCap = 0x05,
    kCTType = 0x06,
    kDataStore = 0x07,
    kDataType = 0x08,
    kDevID = 0x09,
    kDevInf = 0x0A,
    kDevTyp = 0x0B,
    kDisplayName = 0x0C,
    kDSMem = 0x0D,
    kExt = 0x0E,
    kFwV = 0x0F,
    kHwV = 0x10,
    kMan = 0x11,
    kMaxGUIDSize = 0x12,
    kMaxID = 0x13,
    kMaxMem = 0x14,
    kMod = 0x15,
    kOEM = 0x16,
    kParamName = 0x17,
    kPropName = 0x18,
    kRx = 0x19,
    kRxPref = 0x1A,
    kSharedMem = 0x1B,
    kSize = 0x1C,
    kSourceRef = 0x1D,
    kSwV = 0x1E,
    kSyncCap = 0x1F,
    kSyncType = 0x20,
    kTx = 0x21,
    kTxPref = 0x22,
    kValEnum = 0x23,
    kVerCT = 0x24,
    kVerDTD = 0x25,
    kXnam = 0x26,
    kXval = 0x27,
    kUTC = 0x28,
    kSupportNumberOfChanges = 0x29,
    kSupportLargeObjs = 0x2A,
    kProperty = 0x2B,
    kPropParam = 0x2C,
    kMaxOccur = 0x2D,
    kNoTruncate = 0x2E,
    kMaxSize = 0x2F,
    kFilterRx = 0x30,
    kFilterCap = 0x31,
    kFilterKeyword = 0x32,
    kFieldLevel = 0x33,
    kSupportHierarchicalSync = 0x34,
};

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
    Token token;
    const char16_t* name;
    bool empty;
};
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
