/*
 * Turns a whole DevInf document into device texts, feature flags and three lists of child objects,
 * and back into XML or WBXML. ParseDevInf pairs the tags, finds the DevInf range and reads all
 * children within it, stopping early when a mandatory text is missing. Write asks WriteContent for
 * the inner bytes, then wraps them in the outer element and, for WBXML, a document header. S_FALSE
 * means incomplete but usable: Write still produces output for it.
 */
#include "syncmodel/devinf/smldeviceobject.h"

#include "syncmodel/bytes/mbuint32.h"
#include "syncmodel/devinf/ctcapobject.h"
#include "syncmodel/devinf/datastoreobject.h"
#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/devinf/extobject.h"
#include "syncmodel/xml/tag.h"
#include "syncmodel/xml/tagptrarray.h"
#include "syncmodel/xml/xmlparser.h"

#include <array>

namespace syncmodel {

using namespace devinf;

namespace {

constexpr std::uint8_t kWbxmlVersion = 0x02;
constexpr std::uint8_t kUtf8Charset = 0x6A;
constexpr std::uint8_t kWbxmlEnd = 0x01;

// Ties a slot in m_texts to its XML name and its WBXML token, so parsing and writing can both loop
// over one table.
struct TextElement
{
    CSMLDeviceObject::Text field;
    const char16_t* name;
    std::uint8_t token;
};

/// The device's texts in the order of the DTD.
constexpr std::array<TextElement, 9> kTextElements = {{
    {CSMLDeviceObject::kVerDTD, u"VerDTD", kVerDTD},
    {CSMLDeviceObject::kMan, u"Man", kMan},
    {CSMLDeviceObject::kMod, u"Mod", kMod},
    {CSMLDeviceObject::kOEM, u"OEM", kOEM},
    {CSMLDeviceObject::kFwV, u"FwV", kFwV},
    {CSMLDeviceObject::kSwV, u"SwV", kSwV},
    {CSMLDeviceObject::kHwV, u"HwV", kHwV},
    {CSMLDeviceObject::kDevID, u"DevID", kDevID},
    {CSMLDeviceObject::kDevTyp, u"DevTyp", kDevTyp},
}};

// Two forms of the same document type identifier; wbxmlHeader picks one depending on the parser.
struct PublicId
{
    std::uint32_t number;
    const char* text;
};

// Any version other than 1.0 and 1.2 falls back to the 1.1 identifier.
PublicId publicIdOf(std::int16_t version)
{
    if (version == kDevInf10)
        return {4050, "-//SYNCML//DTD DevInf 1.0//EN"};
    if (version == kDevInf12)
        return {4611, "-//SYNCML//DTD DevInf 1.2//EN"};
    return {4052, "-//SYNCML//DTD DevInf 1.1//EN"};
}

// Builds version, public identifier, charset and string table, in the order WBXML demands.
CByteStream wbxmlHeader(const CXMLParser& parser, std::int16_t version)
{
    const PublicId id = publicIdOf(version);
    CByteStream header;
    header.AppendByte(kWbxmlVersion);
    // The numeric form needs no string table, so its length is 0. For DevInf 1.2 the header is 02
    // A4 03 6A 00, as 4611 is 36 * 128 + 3.
    if (parser.UsesKnownPublicIds()) {
        AppendMbUInt32(id.number, header);
        header.AppendByte(kUtf8Charset);
        header.AppendByte(0x00);
        return header;
    }
    // The first zero says that the identifier is a string, and the second is its offset in the
    // string table. The table length counts the terminator: the 29 characters of the 1.1
    // identifier give 30, or 0x1E.
    header.AppendByte(0x00);
    header.AppendByte(0x00);
    header.AppendByte(kUtf8Charset);
    const QByteArray text(id.text);
    AppendMbUInt32(std::uint32_t(text.size() + 1), header);
    header.Append(text.constData(), int(text.size()));
    header.AppendByte(0x00);
    return header;
}

} // namespace

CSMLDeviceObject::CSMLDeviceObject()
{
    SetName(u"DevInf"_qs);
}

CSMLDeviceObject::~CSMLDeviceObject() = default;

// The argument indexes m_lists directly, so it must be one of the list enumerators.
int CSMLDeviceObject::CreateList(List list)
{
    return createList(m_lists[list]);
}

int CSMLDeviceObject::DeleteList(List list)
{
    return deleteList(m_lists[list]);
}

// E_FAIL means null arguments or no DevInf element. S_FALSE covers several stages: without VerDTD
// nothing but the attributes is read, without DevID or DevTyp the lists and flags are skipped, and
// without data stores everything else has still been read.
HRESULT CSMLDeviceObject::ParseDevInf(CTagPtrArray* tags, CStreamHandler* source)
{
    if (!tags || !source)
        return E_FAIL;
    // Has to run before the searches and endOf below, which work on the paired tags.
    tags->PairTagsByLevel({});
    const int start = findChild(tags, u"DevInf"_qs, 0, 0, -1);
    if (start < 0 || findChild(tags, u"DevInf"_qs, 1, 0, -1) < 0)
        return E_FAIL;
    // Children are searched inside the DevInf element, whatever stands before it.
    int end = endOf(tags, start);
    // An end equal to the start means no matching end tag was found, so the range runs to the last
    // tag: with 20 tags, to index 19.
    if (end == start)
        end = tags->GetSize() - 1;
    SetAttributes(tags->GetAt(start)->GetAttributes().join(u' '));

    if (!readChild(tags, source, u"VerDTD"_qs, start, end, m_texts[kVerDTD]))
        return S_FALSE;
    // The three skipped fields are mandatory and are read separately, because their absence ends
    // the parse. A missing optional text is ignored.
    for (const TextElement& element : kTextElements) {
        if (element.field != kVerDTD && element.field != kDevID && element.field != kDevTyp)
            readChild(tags, source, QString::fromUtf16(element.name), start, end,
                      m_texts[element.field]);
    }
    // A missing DevID short-circuits the test, so DevTyp is then not read.
    if (!readChild(tags, source, u"DevID"_qs, start, end, m_texts[kDevID])
        || !readChild(tags, source, u"DevTyp"_qs, start, end, m_texts[kDevTyp]))
        return S_FALSE;

    HRESULT result = S_OK;
    if (!parseList<CDataStoreObject>(tags, source, u"DataStore"_qs, start, end,
                                     m_lists[kDataStores]))
        result = S_FALSE;
    parseList<CCTCapObject>(tags, source, u"CTCap"_qs, start, end, m_lists[kCTCaps]);
    parseList<CExtObject>(tags, source, u"Ext"_qs, start, end, m_lists[kExts]);
    // These elements have no text; being present is what sets the flag.
    m_utc = findChild(tags, u"UTC"_qs, 2, start, end) >= 0;
    m_numberOfChanges = findChild(tags, u"SupportNumberOfChanges"_qs, 2, start, end) >= 0;
    m_largeObjects = findChild(tags, u"SupportLargeObjs"_qs, 2, start, end) >= 0;
    return result;
}

int CSMLDeviceObject::Write(bool wbxml, CXMLParser* parser, const CProtocolMode* version)
{
    // Clearing first ensures that a failed call does not leave the previous document as output.
    ClearOutput();
    if (!parser)
        return -1;
    CByteStream content;
    // S_FALSE is not a failure here, so an incomplete device is still written.
    if (failed(WriteContent(&content, wbxml, parser, version)))
        return -1;
    CByteStream whole;
    if (wbxml) {
        whole = wbxmlHeader(*parser, versionOf(version));
        // 0x40 is WBXML's content flag: it announces children, which the end token after the
        // content closes.
        whole.AppendByte(kDevInf | 0x40);
        whole.Append(content);
        whole.AppendByte(kWbxmlEnd);
    } else {
        whole.AppendString(CTag::MakeTagText(GetName(), kStartTag, GetAttributes()), kAnsiCodePage);
        whole.Append(content);
        whole.AppendString(CTag::MakeTagText(GetName(), kEndTag), kAnsiCodePage);
    }
    return SetOutput(std::move(whole));
}

HRESULT CSMLDeviceObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    HRESULT result = S_OK;
    CByteStream bytes;
    for (const TextElement& element : kTextElements) {
        const QString& text = m_texts[element.field];
        // Empty texts are left out; for the three mandatory ones this also lowers the result to
        // S_FALSE.
        if (!text.isEmpty())
            writeText(bytes, wbxml, QString::fromUtf16(element.name), element.token, text);
        else if (element.field == kVerDTD || element.field == kDevID || element.field == kDevTyp)
            result = S_FALSE;
    }
    const std::int16_t code = versionOf(version);
    // The flags are written only for an explicitly given 1.1 or 1.2. With a null version they are
    // omitted, whatever versionOf returns.
    if (version && (code == kDevInf11 || code == kDevInf12)) {
        if (m_utc)
            writeEmpty(bytes, wbxml, u"UTC"_qs, kUTC);
        if (m_largeObjects)
            writeEmpty(bytes, wbxml, u"SupportLargeObjs"_qs, kSupportLargeObjs);
        if (m_numberOfChanges)
            writeEmpty(bytes, wbxml, u"SupportNumberOfChanges"_qs, kSupportNumberOfChanges);
    }
    // A device needs at least one data store, so both a null and an empty list count as
    // incomplete.
    if (!m_lists[kDataStores] || m_lists[kDataStores]->IsEmpty())
        result = S_FALSE;
    if (m_lists[kDataStores]) {
        for (const auto& object : *m_lists[kDataStores]) {
            CByteStream child;
            appendChild(bytes,
                        static_cast<CDataStoreObject*>(object.get())
                            ->WriteElement(&child, wbxml, parser, version),
                        child);
        }
    }
    // Capabilities and extensions are optional: a null list is fine, but one that was created and
    // left empty gives S_FALSE.
    if (m_lists[kCTCaps]) {
        if (m_lists[kCTCaps]->IsEmpty())
            result = S_FALSE;
        for (const auto& object : *m_lists[kCTCaps]) {
            CByteStream child;
            appendChild(bytes,
                        static_cast<CCTCapObject*>(object.get())
                            ->WriteElement(&child, wbxml, parser, nullptr),
                        child);
        }
    }
    if (m_lists[kExts]) {
        if (m_lists[kExts]->IsEmpty())
            result = S_FALSE;
        // Child results go to appendChild only and do not change the value returned here. The
        // casts rely on each list holding just its own type.
        for (const auto& object : *m_lists[kExts]) {
            CByteStream child;
            appendChild(bytes,
                        static_cast<CExtObject*>(object.get())->WriteElement(&child, wbxml, parser),
                        child);
        }
    }
    *out = bytes;
    return result;
}

} // namespace syncmodel
