/*
 * Converts e-mail and folder documents between text XML and objects. Both Parse methods first
 * check for their root tags and then assign each field, so values from an earlier document do not
 * survive. Both WriteContent methods gather the children in a local stream, leave out unset values
 * and fail if nothing remains. The name tables below are indexed with the enums of the two classes
 * and tie each array slot to its element.
 */
#include "syncml/omads/omaemailobject.h"

#include "syncml/objects/elementio.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::kEndTag;
using syncmodel::S_OK;

namespace {

// No element of these documents has a WBXML token: they are written as text XML only.
constexpr std::uint8_t kNoToken = 0;

// Indexed by COMAEmailObject::Flag, so the order has to follow that enum. A change on one side
// alone would swap flags without any error.
const QString kEmailFlags[] = {u"read"_qs, u"forwarded"_qs, u"replied"_qs, u"deleted"_qs,
                               u"flagged"_qs};
const QString kEmailDates[] = {u"received"_qs, u"created"_qs, u"modified"_qs};
// The folder enum numbers its dates differently: kCreated is 0 here but 1 for e-mail, so the two
// date tables cannot be exchanged.
const QString kFolderDates[] = {u"created"_qs, u"modified"_qs, u"accessed"_qs};
// Indexed by COMAFolderObject::Attribute, in the order of that enum.
const QString kFolderAttributes[] = {u"h"_qs, u"s"_qs, u"a"_qs, u"d"_qs, u"w"_qs, u"r"_qs, u"x"_qs};

// Only the exact text "true" counts. "TRUE", "1" and a missing element all give false.
bool readTrue(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int start, int end)
{
    QString text;
    return io::readChild(tags, source, name, start, end, text) && text == u"true";
}

QString readText(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int start,
                 int end)
{
    QString text;
    io::readChild(tags, source, name, start, end, text);
    return text;
}

void appendText(CByteStream& out, const QString& name, const QString& value)
{
    io::appendText(out, false, name, kNoToken, value);
}

} // namespace

COMAEmailObject::COMAEmailObject()
{
    SetName(u"Email"_qs);
}

HRESULT COMAEmailObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !io::hasOwnTags(tags, u"Email"_qs, start, end))
        return E_FAIL;
    SetName(u"Email"_qs);
    // Each flag becomes 0 or 1, so kNotSet does not remain after a successful Parse. A document
    // without "replied" therefore writes it back as "false".
    for (int flag = 0; flag < kFlagCount; ++flag)
        m_flags[flag] = readTrue(tags, source, kEmailFlags[flag], start, end) ? 1 : 0;
    for (int date = 0; date < kDateCount; ++date)
        m_dates[date] = readText(tags, source, kEmailDates[date], start, end);
    // Cleared first, so that a document without an emailitem does not keep the message of an
    // earlier one.
    m_item.Clear();
    const int item = io::findStart(tags, u"emailitem"_qs, start, end);
    if (item >= 0)
        tags->GetContentBytes(item, source, &m_item);
    return S_OK;
}

HRESULT COMAEmailObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                      const CProtocolMode*)
{
    // WBXML is refused because kNoToken could not identify any of these elements.
    if (!out || !parser || wbxml)
        return E_FAIL;
    CByteStream content;
    const auto writeFlags = [&](int from, int to) {
        for (int flag = from; flag < to; ++flag) {
            // Any value other than 0 and kNotSet is written as "true", so 2 reads back as 1.
            if (m_flags[flag] != kNotSet)
                appendText(content, kEmailFlags[flag], m_flags[flag] ? u"true"_qs : u"false"_qs);
        }
    };
    // The upper bound is exclusive: this writes read, forwarded and replied, while deleted and
    // flagged follow after the dates. The split works only while kDeleted directly follows
    // kReplied in the enum.
    writeFlags(kRead, kDeleted);
    for (int date = 0; date < kDateCount; ++date) {
        if (!m_dates[date].isEmpty())
            appendText(content, kEmailDates[date], m_dates[date]);
    }
    writeFlags(kDeleted, kFlagCount);
    if (!m_item.IsEmpty()) {
        // WrapCDataBytes changes its argument in place. Working on a copy keeps m_item as the bare
        // message, so a second write does not wrap it twice.
        CByteStream item = m_item;
        syncmodel::WrapCDataBytes(item);
        io::appendStart(content, false, u"emailitem"_qs, kNoToken);
        content.Append(item);
        io::appendEnd(content, false, u"emailitem"_qs);
    }
    // An object with no values set fails here and leaves the caller's stream untouched.
    if (content.IsEmpty())
        return E_FAIL;
    *out = content;
    return S_OK;
}

HRESULT COMAFolderObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !io::hasOwnTags(tags, u"Folder"_qs, start, end))
        return E_FAIL;
    SetName(u"Folder"_qs);
    // The text comes with its references decoded already.
    m_name = readText(tags, source, u"name"_qs, start, end);
    for (int date = 0; date < kDateCount; ++date)
        m_dates[date] = readText(tags, source, kFolderDates[date], start, end);
    const int attributes = io::findStart(tags, u"attributes"_qs, start, end);
    const int attributesEnd = io::pairOf(tags, attributes);
    for (int attribute = 0; attribute < kAttributeCount; ++attribute) {
        // The short names are looked up only inside a paired attributes element. Without one,
        // every attribute becomes false.
        m_attributes[attribute] =
            attributes >= 0 && attributesEnd >= 0
            && readTrue(tags, source, kFolderAttributes[attribute], attributes, attributesEnd);
    }
    m_role = readText(tags, source, u"role"_qs, start, end);
    return S_OK;
}

HRESULT COMAFolderObject::WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode*)
{
    if (!out || !parser || wbxml)
        return E_FAIL;
    CByteStream content;
    if (!m_name.isEmpty())
        appendText(content, u"name"_qs, m_name);
    for (int date = 0; date < kDateCount; ++date) {
        if (!m_dates[date].isEmpty())
            appendText(content, kFolderDates[date], m_dates[date]);
    }
    // Only attributes that are on are written, and the enclosing element is dropped when none is.
    // Parse takes a missing attribute as false, so nothing is lost on the way back.
    const bool anyAttribute =
        std::any_of(std::begin(m_attributes), std::end(m_attributes), [](bool on) { return on; });
    if (anyAttribute) {
        io::appendStart(content, false, u"attributes"_qs, kNoToken);
        for (int attribute = 0; attribute < kAttributeCount; ++attribute) {
            if (m_attributes[attribute])
                appendText(content, kFolderAttributes[attribute], u"true"_qs);
        }
        io::appendEnd(content, false, u"attributes"_qs);
    }
    if (!m_role.isEmpty())
        appendText(content, u"role"_qs, m_role);
    if (content.IsEmpty())
        return E_FAIL;
    *out = content;
    return S_OK;
}

} // namespace syncml
