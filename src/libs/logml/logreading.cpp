// An element of a LogML document read back into its fields. A missing child reads as an empty
// text or 0; the element is kept all the same.

#include "logml/logobject.h"

#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/tagptrarray.h"

namespace logml {
namespace {

using namespace syncmodel;

// Matched character for character by `readConfiguration`; a declaration with an encoding or with
// single quotes is not found.
const QString kXmlDeclaration = u"<?xml version=\"1.0\"?>"_qs;

/// The children of one element, found by name among the tags [first, last].
class Children
{
public:
    // Keeps the pointers without owning them, so tags and source must outlive this object. Either
    // may be null: texts then read as empty, numbers as 0 and markers as absent.
    Children(CTagPtrArray* tags, CStreamHandler* source, int first, int last)
        : m_tags(tags)
        , m_source(source)
        , m_first(first)
        , m_last(last)
    {}

    /// The first child of that name. WBXML contents are decoded as the writer stored them;
    /// the text form is UTF-8 throughout.
    QString GetChildText(const QString& name) const { return textIn(name, m_first, m_last); }

    std::int32_t number(const QString& name) const
    {
        // `toLong` gives 0 for a text that is not a decimal number, so " 12 " reads as 12, while
        // "12a" and a missing child both read as 0.
        return std::int32_t(GetChildText(name).trimmed().toLong());
    }

    bool hasMarker(const QString& name) const
    {
        // A marker is an empty tag, whereas children with content are looked up by their start
        // tag.
        return m_tags && m_tags->FindTag(name, kEmptyTag, m_first, m_last) >= 0;
    }

    /// The first two `Ent` children; none leaves both texts as they were.
    void GetEntryPair(QString& first, QString& second) const { pair(u"Ent"_qs, first, second); }
    /// The first two `Det` children, as `GetEntryPair`.
    void GetDetailPair(QString& first, QString& second) const { pair(u"Det"_qs, first, second); }

private:
    void pair(const QString& name, QString& first, QString& second) const
    {
        if (!m_tags)
            return;
        const int start = m_tags->FindTag(name, kStartTag, m_first, m_last);
        // Leaving both texts alone matters to `readRecordPair`: an `Ovr` with one `Ent` and no
        // `Det` keeps the text it has already read.
        if (start < 0)
            return;
        const int end = m_tags->GetAt(start)->GetMatchIndex();
        first = textIn(name, start, end < 0 ? start : end);
        // The second search starts just past the end tag of the first child: if that child spans
        // tags 4 to 6, it looks from 7 to `m_last`. Without a matching end tag there is no such
        // place, and the second text is empty.
        second = end < 0 ? QString() : textIn(name, end + 1, m_last);
    }

    QString textIn(const QString& name, int first, int last) const
    {
        if (!m_tags || !m_source)
            return {};
        const int index = m_tags->FindTag(name, kStartTag, first, last);
        CByteStream bytes;
        // The index is tested first, so `GetContentBytes` is not asked for a negative one. A
        // missing child and unreadable content both end as an empty text.
        if (index < 0 || failed(m_tags->GetContentBytes(index, m_source, &bytes)))
            return {};
        QString text = bytes.GetString(codePageOf(name));
        // The text form escapes the marks of CDATA in every value.
        if (!m_tags->IsBinary())
            UnescapeLogCData(text);
        return text;
    }

    unsigned codePageOf(const QString& name) const
    {
        // These are the children that `writeChildren` stores as `Content::Utf8`, and the two must
        // be changed together. Other names, such as `Ent`, `SortKey`, `DetXml` and `Hex`, are
        // decoded with the ANSI code page in WBXML.
        static const QStringList kUtf8Names = {u"Title"_qs,    u"Det"_qs,      u"Sol"_qs,
                                               u"CompName"_qs, u"CompPath"_qs, u"Version"_qs};
        const bool isText = !m_tags->IsBinary();
        return isText || kUtf8Names.contains(name) ? kUtf8CodePage : kAnsiCodePage;
    }

    CTagPtrArray* m_tags;
    CStreamHandler* m_source;
    int m_first;
    int m_last;
};

/// The store marker among the children: the phone, the PC application, the files, or none.
std::int32_t GetStore(const Children& children)
{
    // When several markers are present, the first in this order wins.
    if (children.hasMarker(u"Dev"_qs))
        return kStorePhone;
    if (children.hasMarker(u"PIM"_qs))
        return kStorePim;
    if (children.hasMarker(u"FandF"_qs))
        return kStoreFiles;
    return kStoreNone;
}

void readSortKey(CLogObject& element, const Children& children, std::int32_t dataType)
{
    element.m_strSortKey = children.GetChildText(u"SortKey"_qs);
    // The flag must be set before `ComputeSortKey`, which keeps a key the element has, except for
    // a bookmark, and makes one when the log stored none. The callers fill the title, texts and
    // type beforehand, so that these are in place when a key is made.
    element.m_bSortKeyValid = !element.m_strSortKey.isEmpty();
    element.ComputeSortKey(dataType);
}

void readRecordChange(CLogObject& element, const Children& children)
{
    element.m_strTitle = children.GetChildText(u"Title"_qs);
    if (element.m_nType == kLogMod)
        children.GetEntryPair(element.m_strText1, element.m_strText2);
    else
        element.m_strText1 = children.GetChildText(u"Ent"_qs);
    element.m_nValue1 = children.number(u"Type"_qs);
    element.m_nValue2 = GetStore(children);
    readSortKey(element, children, element.m_nValue1);
}

void readRecordPair(CLogObject& element, const Children& children)
{
    element.m_strTitle = children.GetChildText(u"Title"_qs);
    element.m_nValue1 = children.number(u"Type"_qs);
    children.GetEntryPair(element.m_strText1, element.m_strText2);
    // An `Ovr` may hold its two records as `Det` children instead. One empty `Ent` text is enough
    // to try them, and if a `Det` is found, both texts are replaced, not just the empty one.
    if (element.m_nType == kLogOvr
        && (element.m_strText1.isEmpty() || element.m_strText2.isEmpty()))
        children.GetDetailPair(element.m_strText1, element.m_strText2);
    readSortKey(element, children, element.m_nValue1);
}

void readInformation(CLogObject& element, const Children& children)
{
    element.m_strTitle = children.GetChildText(u"Title"_qs);
    element.m_strText1 = children.GetChildText(u"Det"_qs);
    element.m_strText2 = children.GetChildText(u"Sol"_qs);
    element.m_nValue3 = children.number(u"Val"_qs);
}

void readTitleAndDetail(CLogObject& element, const Children& children)
{
    element.m_strTitle = children.GetChildText(u"Title"_qs);
    element.m_strText1 = children.GetChildText(u"Det"_qs);
}

void readConfiguration(CLogObject& element, const Children& children)
{
    readTitleAndDetail(element, children);
    element.m_strText2 = children.GetChildText(u"DetXml"_qs);
    // Without a `DetXml`, a `Det` that contains an XML declaration is taken as the XML. The whole
    // text moves, including what stands before the declaration, and `m_strText1` ends up empty.
    if (element.m_strText2.isEmpty() && element.m_strText1.contains(kXmlDeclaration)) {
        element.m_strText2 = element.m_strText1;
        element.m_strText1.clear();
    }
}

struct ElementName
{
    std::int16_t type;
    const char16_t* name;
};

// Searched by type, so the order of the entries is free, unlike in the encoder's token table.
// `Inf` has no entry because `elementName` falls back to it.
constexpr ElementName kElementNames[] = {
    {kLogHeader, u"Header"},   {kLogSum, u"Sum"},       {kLogAdd, u"Add"},
    {kLogMod, u"Mod"},         {kLogDel, u"Del"},       {kLogCon, u"Con"},
    {kLogMat, u"Mat"},         {kLogOvr, u"Ovr"},       {kLogWrn, u"Wrn"},
    {kLogWrnUpd, u"WrnUpd"},   {kLogWrnDev, u"WrnDev"}, {kLogDbg, u"Dbg"},
    {kLogCfg, u"Cfg"},         {kLogDbgXml, u"DbgXml"}, {kLogTmg, u"Tmg"},
    {kLogCompVer, u"CompVer"}, {kLogFName, u"FName"},
};

QString elementName(std::int16_t type)
{
    for (const ElementName& entry : kElementNames) {
        if (entry.type == type)
            return QString::fromUtf16(entry.name);
    }
    return u"Inf"_qs;
}

void readChildren(CLogObject& element, const Children& children)
{
    switch (element.m_nType) {
    case kLogHeader:
        element.m_strTitle = children.GetChildText(u"Title"_qs);
        element.m_strText1 = children.GetChildText(u"Time"_qs);
        element.m_strText2 = children.GetChildText(u"vTime"_qs);
        break;
    case kLogSum:
    case kLogDbg:
    case kLogTmg:
        readTitleAndDetail(element, children);
        break;
    case kLogAdd:
    case kLogMod:
    case kLogDel:
        readRecordChange(element, children);
        break;
    case kLogCon:
        element.m_strTitle = children.GetChildText(u"Title"_qs);
        element.m_strText1 = children.GetChildText(u"Ent"_qs);
        element.m_nValue1 = children.number(u"Type"_qs);
        element.m_nValue3 = children.number(u"Win"_qs);
        readSortKey(element, children, element.m_nValue1);
        break;
    case kLogMat:
    case kLogOvr:
        readRecordPair(element, children);
        break;
    case kLogWrnUpd:
        element.m_strTitle = children.GetChildText(u"Title"_qs);
        element.m_strText1 = children.GetChildText(u"Ent"_qs);
        element.m_nValue2 = children.number(u"Type"_qs);
        element.m_strText2 = children.GetChildText(u"Sol"_qs);
        // `Encode` writes no `SortKey` for a `WrnUpd`, so for such an element the key is made
        // here, from the type in `m_nValue2`.
        readSortKey(element, children, element.m_nValue2);
        break;
    case kLogWrn:
        readInformation(element, children);
        break;
    case kLogWrnDev:
        readTitleAndDetail(element, children);
        element.m_strText2 = children.GetChildText(u"Sol"_qs);
        break;
    case kLogCfg:
        readConfiguration(element, children);
        break;
    case kLogDbgXml:
        readTitleAndDetail(element, children);
        element.m_strText2 = children.GetChildText(u"Hex"_qs);
        break;
    case kLogCompVer:
        element.m_strTitle = children.GetChildText(u"CompName"_qs);
        element.m_strText1 = children.GetChildText(u"CompPath"_qs);
        element.m_strText2 = children.GetChildText(u"Version"_qs);
        // Without the marker, `m_nValue1` keeps what it had, which is 0 in a new element.
        if (children.hasMarker(u"Dbg"_qs))
            element.m_nValue1 = 1;
        break;
    case kLogFName:
        element.m_strTitle = children.GetChildText(u"Title"_qs);
        break;
    default:
        // A type with no case of its own is changed to `Inf`, so that the element's type agrees
        // with the fields read and with the name `Parse` gives it.
        element.m_nType = kLogInf;
        readInformation(element, children);
    }
}

} // namespace

HRESULT CLogObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    readChildren(*this, Children(tags, source, start, end));
    // The name is set after the children are read, because `readChildren` may have changed the
    // type.
    SetName(elementName(m_nType));
    // Covers the title and both texts whether the log was WBXML or text; in the text form `textIn`
    // has already put the marks back.
    UnescapeCData();
    return S_OK;
}

} // namespace logml
