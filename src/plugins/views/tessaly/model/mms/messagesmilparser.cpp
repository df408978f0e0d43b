/*
 * Converts between a message's SMIL text and its root size, regions and slides, by way of a DOM
 * tree. Reading goes down from head to layout to body and passes what it finds to the message held
 * in mp_message, which ReadSMIL has to set before the other readers run. Writing builds a new tree
 * from the message and stores it as text. Both directions, and the renaming of sources, share one
 * table that ties element names to slots.
 */
#include "tessaly/model/mms/messagesmilparser.h"

#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"

#include <QDomDocument>
#include <QRegularExpression>

#include <limits>

namespace {

// The root size used when the attribute is present but 0 or not a plain number: "100%" reads as 0,
// so the width becomes 240.
constexpr int kDefaultWidth = 240;
constexpr int kDefaultHeight = 320;
constexpr int kIndent = 2;

/// The media elements of a slide, in the order in which they are written and read.
struct MediaElement
{
    const char16_t* name;
    int slot;
};

// The order differs from the slot numbers, so each entry carries its slot; an index into this
// table is not a slot.
constexpr MediaElement kMediaElements[] = {
    {u"text", CMessageSlide::SlotText},
    {u"img", CMessageSlide::SlotImage},
    {u"video", CMessageSlide::SlotVideo},
    {u"audio", CMessageSlide::SlotMusic},
};

// Finds descendants at any depth, in document order, so a "par" nested in another element of the
// body counts too. A null parent gives an empty list. The elements are handles to the document's
// nodes: setting an attribute on one changes the document.
QList<QDomElement> elementsBelow(const QDomElement& parent, const QString& name)
{
    QList<QDomElement> elements;
    const QDomNodeList nodes = parent.elementsByTagName(name);
    for (int index = 0; index < nodes.size(); ++index)
        elements.append(nodes.at(index).toElement());
    return elements;
}

} // namespace

bool CMessageSmilParser::ReadSMIL(CMessageMMS* message)
{
    mp_message = message;
    if (!message)
        return false;
    // Tested before parsing, because the XML parser rejects empty text as not well formed.
    if (message->GetSmilData().isEmpty())
        return true;

    QDomDocument document;
    if (!document.setContent(message->GetSmilData(), false))
        return false;
    const QDomElement root = document.firstChildElement(u"smil"_qs);
    if (root.isNull())
        return false;
    // A failure in the head ends the reading before any slide is made.
    if (!ReadHead(root.firstChildElement(u"head"_qs)))
        return false;
    return ReadBody(root.firstChildElement(u"body"_qs));
}

bool CMessageSmilParser::ReadHead(const QDomElement& head)
{
    if (head.isNull())
        return false;
    const QDomElement layout = head.firstChildElement(u"layout"_qs);
    if (layout.isNull())
        return false;
    return ReadLayout(layout);
}

bool CMessageSmilParser::ReadLayout(const QDomElement& layout)
{
    // The root comes first, since ReadRegion stores the message's root size in each region. The
    // result is ignored: without a "root-layout" the message keeps the size it has.
    ReadRootLayout(layout.firstChildElement(u"root-layout"_qs));
    mp_message->ClearRegions();
    for (const QDomElement& region : elementsBelow(layout, u"region"_qs))
        ReadRegion(region);
    return true;
}

bool CMessageSmilParser::ReadRootLayout(const QDomElement& rootLayout)
{
    if (rootLayout.isNull())
        return false;
    int value = 0;
    // True means only that the attribute is there; a value that does not read arrives as 0 and
    // selects the default.
    if (ReadIntAttribute(rootLayout, u"width"_qs, value))
        mp_message->SetWidth(value == 0 ? kDefaultWidth : value);
    if (ReadIntAttribute(rootLayout, u"height"_qs, value))
        mp_message->SetHeight(value == 0 ? kDefaultHeight : value);
    return true;
}

void CMessageSmilParser::ReadRegion(const QDomElement& element)
{
    CSmilRegion region;
    // A region without an id is skipped, as media refer to regions by name.
    if (!ReadStringAttribute(element, u"id"_qs, region.name))
        return;
    ReadStringAttribute(element, u"width"_qs, region.width);
    ReadStringAttribute(element, u"height"_qs, region.height);
    ReadStringAttribute(element, u"left"_qs, region.left);
    ReadStringAttribute(element, u"top"_qs, region.top);
    ReadStringAttribute(element, u"fit"_qs, region.fit);
    ReadStringAttribute(element, u"z-index"_qs, region.zIndex);
    // The first spelling found wins, and its name is kept so that WriteSMIL can put the colour
    // back under the same attribute.
    for (const QString& attribute : {u"backgroundColor"_qs, u"background-color"_qs}) {
        if (ReadStringAttribute(element, attribute, region.backgroundColor)) {
            region.backgroundColorAttribute = attribute;
            break;
        }
    }
    region.rootSize = QSize(mp_message->GetWidth(), mp_message->GetHeight());
    // An empty region is the answer for an unknown name. A repeated id therefore updates the
    // earlier region instead of adding a second one.
    if (mp_message->FindRegion(region.name).IsEmpty())
        mp_message->AddRegion(region);
    else
        mp_message->UpdateRegion(region);
}

bool CMessageSmilParser::ReadBody(const QDomElement& body)
{
    if (body.isNull())
        return false;
    for (const QDomElement& par : elementsBelow(body, u"par"_qs))
        ReadPar(par);
    return true;
}

void CMessageSmilParser::ReadPar(const QDomElement& par)
{
    auto* slide = new CMessageSlide;
    // The slide joins the message before it is filled, because its duration and items are set
    // through the message. Without a "dur" it keeps kDefaultDurationMs.
    mp_message->InsertSlide(slide, -1);
    int duration = 0;
    if (ReadTimeAttribute(par, u"dur"_qs, duration))
        mp_message->SetSlideDuration(slide, duration);
    // Only direct children count, and only the first of each name: of two "img" elements in one
    // "par", the second is ignored.
    for (const MediaElement& media : kMediaElements)
        ReadMedia(par.firstChildElement(QString::fromUtf16(media.name)), slide, media.slot);
}

bool CMessageSmilParser::ReadMedia(const QDomElement& element, CMessageSlide* slide, int slot)
{
    QString source;
    if (element.isNull() || !ReadStringAttribute(element, u"src"_qs, source))
        return false;
    // The file must already be in the message under this slot. If it is not, no item is made, and
    // ReadPar goes on with the other media.
    AAttachmentFile* file = mp_message->FindAttachmentBySource(slot, source);
    if (!file)
        return false;

    auto* item = new CAttachment(file);
    QString text;
    if (ReadStringAttribute(element, u"id"_qs, text))
        item->SetId(text);
    if (ReadStringAttribute(element, u"region"_qs, text))
        item->SetRegion(text);
    if (ReadStringAttribute(element, u"title"_qs, text))
        item->SetTitle(text);
    int ms = 0;
    if (ReadTimeAttribute(element, u"begin"_qs, ms))
        item->SetBegin(ms);
    if (ReadTimeAttribute(element, u"end"_qs, ms))
        item->SetEnd(ms);

    // Added through the message and not with the slide's SetItem, which would leave the file's use
    // count unchanged.
    mp_message->AddItemToSlide(slide, item);
    return true;
}

// Returns whether the attribute exists, not whether it is a number. "240px" gives 240; "50%" gives
// 0, still with true.
bool CMessageSmilParser::ReadIntAttribute(const QDomElement& element, const QString& name,
                                          int& value)
{
    if (!element.hasAttribute(name))
        return false;
    QString text = element.attribute(name);
    text.remove(u"px"_qs);
    bool isNumber = false;
    value = text.toInt(&isNumber);
    if (!isNumber)
        value = 0;
    return true;
}

bool CMessageSmilParser::ReadStringAttribute(const QDomElement& element, const QString& name,
                                             QString& value)
{
    if (!element.hasAttribute(name))
        return false;
    value = element.attribute(name);
    return true;
}

// Accepts whole numbers with a unit: "800ms" gives 800 and "5s" gives 5000, while "1.5s" or a bare
// "5" gives 0. As with integers, true says only that the attribute exists; when it is missing, ms
// is left untouched.
bool CMessageSmilParser::ReadTimeAttribute(const QDomElement& element, const QString& name, int& ms)
{
    if (!element.hasAttribute(name))
        return false;
    static const QRegularExpression milliseconds(u"^(\\d+)ms$"_qs);
    static const QRegularExpression seconds(u"^(\\d+)s$"_qs);
    const QString text = element.attribute(name);
    // Wider than int so that the range check below sees the real product: "3000000s" is 3000000000
    // ms, above the int limit of 2147483647, and becomes 0.
    qint64 value = 0;
    if (const auto match = milliseconds.match(text); match.hasMatch())
        value = match.captured(1).toLongLong();
    else if (const auto match = seconds.match(text); match.hasMatch())
        value = match.captured(1).toLongLong() * 1000;
    // A time beyond what a slide can hold counts as 0, like any other form that cannot be read.
    ms = value <= std::numeric_limits<int>::max() ? int(value) : 0;
    return true;
}

// Looks up each source by slot and replaces it with the found file's current path; a source with
// no match stays as written. Text that does not parse, or a null message, returns the input
// unchanged.
QByteArray CMessageSmilParser::RenameSources(const QByteArray& smil, const CMessageMMS* message)
{
    QDomDocument document;
    if (!message || !document.setContent(smil, false))
        return smil;
    const QDomElement body = document.firstChildElement(u"smil"_qs).firstChildElement(u"body"_qs);
    for (const MediaElement& media : kMediaElements) {
        for (QDomElement element : elementsBelow(body, QString::fromUtf16(media.name))) {
            const AAttachmentFile* file =
                message->FindAttachmentBySource(media.slot, element.attribute(u"src"_qs));
            if (file)
                element.setAttribute(u"src"_qs, file->GetFilePath());
        }
    }
    return document.toByteArray(kIndent);
}

// The message must not be null. Its former SMIL text is replaced at the end, not merged.
bool CMessageSmilParser::WriteSMIL(CMessageMMS* message)
{
    mp_message = message;
    QDomDocument document;
    QDomElement smil = document.createElement(u"smil"_qs);
    document.appendChild(smil);
    QDomElement head = document.createElement(u"head"_qs);
    smil.appendChild(head);
    QDomElement layout = document.createElement(u"layout"_qs);
    head.appendChild(layout);
    QDomElement rootLayout = document.createElement(u"root-layout"_qs);
    SetIntAttribute(rootLayout, u"width"_qs, message->GetWidth());
    SetIntAttribute(rootLayout, u"height"_qs, message->GetHeight());
    layout.appendChild(rootLayout);

    for (const CSmilRegion& region : message->GetRegions()) {
        QDomElement element = document.createElement(u"region"_qs);
        SetStringAttribute(element, u"id"_qs, region.name);
        SetStringAttribute(element, u"width"_qs, region.width);
        SetStringAttribute(element, u"height"_qs, region.height);
        SetStringAttribute(element, u"left"_qs, region.left);
        SetStringAttribute(element, u"top"_qs, region.top);
        SetStringAttribute(element, u"fit"_qs, region.fit);
        SetStringAttribute(element, u"z-index"_qs, region.zIndex);
        // The attribute name is empty for a region that had no colour when read, and there is then
        // nothing to name the attribute.
        if (!region.backgroundColorAttribute.isEmpty())
            SetStringAttribute(element, region.backgroundColorAttribute, region.backgroundColor);
        layout.appendChild(element);
    }

    QDomElement body = document.createElement(u"body"_qs);
    smil.appendChild(body);
    for (int index = 0; index < message->GetSlideCount(); ++index) {
        const CMessageSlide* slide = message->GetSlide(index);
        QDomElement par = document.createElement(u"par"_qs);
        SetTimeAttribute(par, u"dur"_qs, slide->GetDuration());
        for (const MediaElement& media : kMediaElements) {
            // An empty slot gets no element, so a slide without items is written as a "par" with
            // just its duration.
            if (!slide->HasItem(media.slot))
                continue;
            QDomElement element = document.createElement(QString::fromUtf16(media.name));
            WriteMedia(element, slide->GetItem(media.slot), slide->GetDuration());
            par.appendChild(element);
        }
        body.appendChild(par);
    }

    message->SetSmilData(document.toByteArray(kIndent));
    return true;
}

void CMessageSmilParser::WriteMedia(QDomElement& element, const CAttachment* item, int duration)
{
    if (!item || !item->GetFile())
        return;
    SetStringAttribute(element, u"src"_qs, item->GetFile()->GetFilePath());
    SetStringAttribute(element, u"region"_qs, item->GetRegion());
    SetStringAttribute(element, u"title"_qs, item->GetTitle());
    SetTimeAttribute(element, u"begin"_qs, std::max(item->GetBegin(), 0));
    // A negative begin is written as 0 and a negative end as the slide's duration: -1 and -1 in a
    // slide of 8000 ms become "0ms" and "8000ms".
    SetTimeAttribute(element, u"end"_qs, item->GetEnd() < 0 ? duration : item->GetEnd());
}

void CMessageSmilParser::SetIntAttribute(QDomElement& element, const QString& name, int value)
{
    element.setAttribute(name, value);
}

// Empty values are left out, so reading the text back finds no attribute and leaves the field
// empty.
void CMessageSmilParser::SetStringAttribute(QDomElement& element, const QString& name,
                                            const QString& value)
{
    if (!value.isEmpty())
        element.setAttribute(name, value);
}

// Writes the "ms" form that ReadTimeAttribute understands; a negative time is left out.
void CMessageSmilParser::SetTimeAttribute(QDomElement& element, const QString& name, int ms)
{
    if (ms >= 0)
        element.setAttribute(name, u"%1ms"_qs.arg(ms));
}
