/*
 * Keeps a contact as collections of labelled elements plus a list of top-level values, and turns
 * it into XML and back. Reading sorts the root's children by their names into the date, the id,
 * extended properties, collections and plain values; writing puts them out in a fixed order.
 * Access by path goes through parse, which checks the shape, then through element and findPart to
 * the value. Numbers in paths are positions counted from 1, so removing or prepending an element
 * renumbers the others behind it. Pointers handed out lead into the lists and do not outlast a
 * change to them.
 */
#include "contactdata.h"

#include "wincontacts/contacts.h"

#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace contactstore {

namespace {

// Shared by reader and writer: a root element in any other namespace is refused as not being a
// contact.
const QString kNamespace = u"http://schemas.kavrel.com/2026/contact"_qs;
const QString kPrefix = u"c"_qs;
const QString kRoot = u"contact"_qs;
const QString kCollectionSuffix = u"Collection"_qs;
const QString kIdCollection = u"ContactIDCollection"_qs;
const QString kLabels = u"LabelCollection"_qs;
const QString kExtended = u"ExtendedProperties"_qs;
const QString kCreationDate = u"CreationDate"_qs;

// Narrower than QChar::isLetter, which also takes letters such as 'é'.
bool isAsciiLetter(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

bool isAsciiDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

/// A top-level name that cannot be an XML element name is kept among the extended properties:
/// a plain name is an ASCII letter or underscore, then letters, digits, '_', '.' and '-'.
bool isPlainName(QStringView name)
{
    // The empty name is ruled out first, because front() needs a character.
    if (name.isEmpty() || !(isAsciiLetter(name.front().unicode()) || name.front() == u'_'))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](QChar character) {
        const char16_t unit = character.unicode();
        return isAsciiLetter(unit) || isAsciiDigit(unit) || unit == u'_' || unit == u'.'
               || unit == u'-';
    });
}

/// A collection's or an element's name in a path: not empty, and none of the path's own marks.
bool isPathName(QStringView name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'[') && !name.contains(u']');
}

/// The path of a collection's element, counted from 1: "PhoneNumberCollection/PhoneNumber[2]".
QString elementPath(const QString& collection, QStringView elementName, qsizetype number)
{
    // The 3 reserved below is for the slash and the two brackets.
    const QString digits = QString::number(number);
    QString path;
    path.reserve(collection.size() + elementName.size() + digits.size() + 3);
    path.append(collection)
        .append(u'/')
        .append(elementName)
        .append(u'[')
        .append(digits)
        .append(u']');
    return path;
}

// Gives the first part of that name, compared with case, or null. The pointer leads into the list,
// so adding or removing parts makes it invalid.
NamedValue* findPart(QList<NamedValue>& parts, QStringView name)
{
    for (NamedValue& part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

const NamedValue* findPart(const QList<NamedValue>& parts, QStringView name)
{
    for (const NamedValue& part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

/// The text without the characters that an XML file cannot hold (controls other than tab, line
/// feed and carriage return, lone surrogates, U+FFFE and U+FFFF), so that every file written
/// reads again.
QString xmlSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text.at(at);
        const char16_t unit = character.unicode();
        // A proper pair is one character and is kept whole: U+1F600 is the units D83D and DE00,
        // and ++at steps over the second so that it is not judged alone.
        if (character.isHighSurrogate() && at + 1 < text.size()
            && text.at(at + 1).isLowSurrogate()) {
            safe += character;
            safe += text.at(++at);
            continue;
        }
        // Pairs have been dealt with above, so a surrogate that gets here is a lone one.
        const bool control = unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r';
        if (control || character.isSurrogate() || unit == 0xFFFE || unit == 0xFFFF)
            continue;
        safe += character;
    }
    return safe;
}

// Writes elements in the contact's namespace and cleans texts on the way. The byte array must
// outlive the writer, and each start needs its end.
class Writer
{
public:
    explicit Writer(QByteArray* out)
        : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
    }

    QXmlStreamWriter& xml() { return m_xml; }

    void start(const QString& name) { m_xml.writeStartElement(kNamespace, name); }
    void end() { m_xml.writeEndElement(); }
    void text(const QString& name, const QString& value)
    {
        m_xml.writeTextElement(kNamespace, name, xmlSafe(value));
    }
    // A binary value differs from a text in two ways: it carries a ContentType attribute, and its
    // content is base64, which needs no cleaning.
    void value(const QString& name, const ContactValue& value)
    {
        start(name);
        if (value.binary) {
            m_xml.writeAttribute(kNamespace, u"ContentType"_qs, xmlSafe(value.contentType));
            m_xml.writeCharacters(QString::fromLatin1(value.bytes.toBase64()));
        } else {
            m_xml.writeCharacters(xmlSafe(value.text));
        }
        end();
    }

private:
    QXmlStreamWriter m_xml;
};

ContactValue readValue(QXmlStreamReader& xml)
{
    ContactValue value;
    // Taken before readElementText, which moves the reader from the start tag, where the
    // attributes are, to the end tag.
    const QString contentType = xml.attributes().value(kNamespace, u"ContentType"_qs).toString();
    // A child element inside a value is an error for readElementText, and that error makes fromXml
    // refuse the whole file.
    const QString text = xml.readElementText();
    if (!contentType.isEmpty() || xml.attributes().hasAttribute(kNamespace, u"ContentType"_qs)) {
        value.binary = true;
        value.contentType = contentType;
        value.bytes = QByteArray::fromBase64(text.toLatin1());
    } else {
        value.text = text;
    }
    return value;
}

// Expects the reader on the element's start tag and leaves it on the end tag. Both branches read
// their child to its end, which keeps the loops here and in the callers at the right depth.
ContactElement readElement(QXmlStreamReader& xml)
{
    ContactElement element;
    while (xml.readNextStartElement()) {
        if (xml.name() == kLabels) {
            // The children of the label list are taken as labels whatever they are called.
            while (xml.readNextStartElement())
                element.labels << xml.readElementText();
        } else {
            const QString name = xml.name().toString();
            element.parts << NamedValue{name, readValue(xml)};
        }
    }
    return element;
}

} // namespace

// The guid is made in upper case with braces, and the time is kept in UTC.
ContactData ContactData::create()
{
    ContactData contact;
    contact.m_guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    contact.m_created = QDateTime::currentDateTimeUtc();
    return contact;
}

std::optional<ContactData> ContactData::fromXml(const QByteArray& bytes, QString* error)
{
    ContactData contact;
    QXmlStreamReader xml(bytes);
    // Bytes that are not XML fail in the first test; the other two refuse well-formed XML of
    // another kind, for which the reader has no error text of its own.
    if (!xml.readNextStartElement() || xml.name() != kRoot || xml.namespaceUri() != kNamespace) {
        if (error)
            *error = xml.hasError() ? xml.errorString() : u"not a contact"_qs;
        return std::nullopt;
    }
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        // The exact names are tested before the ending: "ContactIDCollection" ends in "Collection"
        // too, and as an ordinary collection it would leave the guid empty.
        if (name == kCreationDate) {
            // A date that does not parse leaves an invalid QDateTime and does not fail the file.
            contact.m_created = QDateTime::fromString(xml.readElementText(), Qt::ISODate);
        } else if (name == kIdCollection) {
            while (xml.readNextStartElement()) {
                // Each id is read to its end to move the reader on, but the first one that is not
                // empty stays the contact's guid.
                const ContactElement id = readElement(xml);
                const NamedValue* value = findPart(id.parts, u"Value"_qs);
                if (value && contact.m_guid.isEmpty())
                    contact.m_guid = value->value.text.trimmed();
            }
        } else if (name == kExtended) {
            while (xml.readNextStartElement()) {
                // The property's real name is in an attribute, so it too has to be taken before
                // readValue moves the reader.
                const QString propertyName =
                    xml.attributes().value(kNamespace, u"Name"_qs).toString();
                contact.m_topLevel << NamedValue{propertyName, readValue(xml)};
            }
        } else if (name.endsWith(kCollectionSuffix)) {
            ContactCollection collection{name, {}};
            while (xml.readNextStartElement())
                collection.elements << readElement(xml);
            contact.m_collections << collection;
        } else {
            contact.m_topLevel << NamedValue{name, readValue(xml)};
        }
    }
    // readNextStartElement gives false at the end of an element and on an error alike, so the
    // loops just stop and the difference is told here. What was read up to an error is thrown
    // away.
    if (xml.hasError()) {
        if (error)
            *error = xml.errorString();
        return std::nullopt;
    }
    return contact;
}

// Recovers the guid from a file that breaks off or goes wrong behind its id. The answer is empty
// when the file reads as a whole, when it is no contact, or when the damage comes before the id is
// complete.
QString ContactData::guidOfDamaged(const QByteArray& bytes)
{
    if (fromXml(bytes))
        return {};
    // A fresh reader starts again from the first byte, since the attempt above kept nothing.
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != kRoot || xml.namespaceUri() != kNamespace)
        return {};
    while (xml.readNextStartElement()) {
        if (xml.name() != kIdCollection) {
            // Passes over the element with all its children; damage inside it ends the outer loop,
            // and the answer is empty.
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            const ContactElement id = readElement(xml);
            const NamedValue* value = findPart(id.parts, u"Value"_qs);
            // The reader works from front to back, so no error at this point means that the id was
            // complete before the damage.
            if (!xml.hasError() && value)
                return value->value.text.trimmed();
        }
    }
    return {};
}

QByteArray ContactData::toXml() const
{
    QByteArray out;
    Writer writer(&out);
    QXmlStreamWriter& xml = writer.xml();
    xml.writeStartDocument();
    // Declared before the root starts, so that the declaration lands on the root and its prefix
    // serves the elements inside.
    xml.writeNamespace(kNamespace, kPrefix);
    writer.start(kRoot);
    xml.writeAttribute(kNamespace, u"Version"_qs, u"1"_qs);
    // This format has whole seconds, so a date read back has lost its milliseconds.
    writer.text(kCreationDate, m_created.toUTC().toString(Qt::ISODate));
    writer.start(kIdCollection);
    writer.start(u"ContactID"_qs);
    // The id stands in the file as it is, so that a copy of the file carries the same id.
    writer.text(u"Value"_qs, m_guid);
    writer.end();
    writer.end();
    for (const ContactCollection& collection : m_collections) {
        writer.start(collection.name);
        for (const ContactElement& element : collection.elements) {
            // The name is derived from the collection's, so whatever an element was called in the
            // file read, it is written as "PhoneNumber" inside "PhoneNumberCollection".
            writer.start(elementNameOf(collection.name).toString());
            // No empty label list is written for an element without labels.
            if (!element.labels.isEmpty()) {
                writer.start(kLabels);
                for (const QString& label : element.labels)
                    writer.text(u"Label"_qs, label);
                writer.end();
            }
            for (const NamedValue& part : element.parts)
                writer.value(part.name, part.value);
            writer.end();
        }
        writer.end();
    }
    // The top-level values take two passes: the first writes the plain names and notes whether
    // others exist, the second gathers those in one ExtendedProperties element, which is left out
    // when there are none.
    bool extended = false;
    for (const NamedValue& value : m_topLevel) {
        if (isPlainName(value.name))
            writer.value(value.name, value.value);
        else
            extended = true;
    }
    if (extended) {
        writer.start(kExtended);
        for (const NamedValue& value : m_topLevel) {
            if (isPlainName(value.name))
                continue;
            // A name such as "My Field" has a space and cannot name an element, so it goes into
            // the Name attribute of a Property element, from which fromXml takes it again.
            writer.start(u"Property"_qs);
            xml.writeAttribute(kNamespace, u"Name"_qs, xmlSafe(value.name));
            if (value.value.binary) {
                xml.writeAttribute(kNamespace, u"ContentType"_qs, xmlSafe(value.value.contentType));
                xml.writeCharacters(QString::fromLatin1(value.value.bytes.toBase64()));
            } else {
                xml.writeCharacters(xmlSafe(value.value.text));
            }
            writer.end();
        }
        writer.end();
    }
    writer.end();
    xml.writeEndDocument();
    return out;
}

// "PhoneNumberCollection" gives "PhoneNumber"; a name without the ending comes back unchanged. The
// result is a view into the argument, which must live as long as it is used.
QStringView ContactData::elementNameOf(QStringView collection)
{
    return collection.endsWith(kCollectionSuffix) ? collection.chopped(kCollectionSuffix.size())
                                                  : collection;
}

/// "Collection/Element[N]/part", "Collection/Element[N]", or a top-level name without a slash.
/// The element's name must be the collection's without "Collection", N a number from 1.
ContactData::Path ContactData::parse(QStringView path)
{
    // Not valid until a check below says so, so the early returns all mean a refused path. The
    // pieces are views into `path`, which must outlive them.
    Path parsed;
    if (path.isEmpty())
        return parsed;
    const qsizetype slash = path.indexOf(u'/');
    // Without a slash the whole text is one top-level name, whatever characters it has; toXml
    // finds a place for those that are not plain.
    if (slash < 0) {
        parsed.topLevel = true;
        parsed.part = path;
        parsed.valid = true;
        return parsed;
    }
    // "PhoneNumberCollection/PhoneNumber[2]/Number" comes apart as the collection
    // "PhoneNumberCollection", the element "PhoneNumber", the number "2" and "/Number" after the
    // bracket.
    const QStringView collection = path.left(slash);
    const QStringView rest = path.mid(slash + 1);
    const qsizetype open = rest.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : rest.indexOf(u']', open);
    if (close < 0)
        return parsed;
    const QStringView element = rest.left(open);
    const QStringView number = rest.mid(open + 1, close - open - 1);
    const QStringView after = rest.mid(close + 1);
    // Behind the bracket there may be nothing or one part: "/Number" passes, while "/" alone,
    // "Number" and "/a/b" do not.
    const bool partShaped =
        after.isEmpty()
        || (after.size() > 1 && after.front() == u'/' && !after.mid(1).contains(u'/'));
    // The digits are checked one by one because toInt would also accept a sign, as in "+2".
    if (!isPathName(collection) || !isPathName(element) || number.isEmpty()
        || !std::all_of(number.begin(), number.end(),
                        [](QChar digit) { return isAsciiDigit(digit.unicode()); })
        || !partShaped || element != elementNameOf(collection))
        return parsed;
    parsed.collection = collection;
    // toInt gives 0 for a number too large for an int, so the test for at least 1 below refuses it
    // together with "[0]".
    parsed.element = number.toInt();
    parsed.part = after.isEmpty() ? QStringView() : after.mid(1);
    // Collections and parts are element names of the file.
    parsed.valid = parsed.element >= 1 && isPlainName(parsed.collection)
                   && (parsed.part.isEmpty() || isPlainName(parsed.part));
    return parsed;
}

ContactCollection* ContactData::collection(QStringView name)
{
    for (ContactCollection& collection : m_collections) {
        if (collection.name == name)
            return &collection;
    }
    return nullptr;
}

const ContactCollection* ContactData::collection(QStringView name) const
{
    return const_cast<ContactData*>(this)->collection(name);
}

// Turns the path's number into a list index. With two elements, 2 gives the one at index 1 and 3
// gives null; nothing is created here.
ContactElement* ContactData::element(const Path& path)
{
    ContactCollection* found = collection(path.collection);
    if (!found || path.element < 1 || path.element > found->elements.size())
        return nullptr;
    return &found->elements[path.element - 1];
}

const ContactElement* ContactData::element(const Path& path) const
{
    return const_cast<ContactData*>(this)->element(path);
}

// A path that ends at an element, such as "PhoneNumberCollection/PhoneNumber[1]", names no single
// value and gives null.
const ContactValue* ContactData::value(const QString& path) const
{
    const Path parsed = parse(path);
    if (!parsed.valid || parsed.part.isEmpty())
        return nullptr;
    const QList<NamedValue>* parts = &m_topLevel;
    if (!parsed.topLevel) {
        const ContactElement* found = element(parsed);
        if (!found)
            return nullptr;
        parts = &found->parts;
    }
    const NamedValue* part = findPart(*parts, parsed.part);
    return part ? &part->value : nullptr;
}

// Adds a part or top-level value that is not there yet, but not an element: with two phone
// numbers, "PhoneNumberCollection/PhoneNumber[3]/Number" is not found until createElement has made
// the third.
HRESULT ContactData::setValue(const QString& path, const ContactValue& value)
{
    const Path parsed = parse(path);
    if (!parsed.valid || parsed.part.isEmpty())
        return wincontacts::kContactPathNotFound;
    QList<NamedValue>* parts = &m_topLevel;
    if (!parsed.topLevel) {
        ContactElement* found = element(parsed);
        if (!found)
            return wincontacts::kContactPathNotFound;
        parts = &found->parts;
    }
    if (NamedValue* part = findPart(*parts, parsed.part))
        part->value = value;
    else
        parts->append(NamedValue{parsed.part.toString(), value});
    return 0;
}

HRESULT ContactData::remove(const QString& path)
{
    const Path parsed = parse(path);
    if (!parsed.valid)
        return wincontacts::kContactPathNotFound;
    // A path without a part removes the whole element with its labels. The later ones move up, so
    // after removing [1] the former [2] answers to [1].
    if (!parsed.topLevel && parsed.part.isEmpty()) {
        ContactCollection* found = collection(parsed.collection);
        // A valid path has a number of at least 1, so only the upper end is left to check.
        if (!found || parsed.element > found->elements.size())
            return wincontacts::kContactPathNotFound;
        found->elements.removeAt(parsed.element - 1);
        return 0;
    }
    QList<NamedValue>* parts = &m_topLevel;
    if (!parsed.topLevel) {
        ContactElement* found = element(parsed);
        if (!found)
            return wincontacts::kContactPathNotFound;
        parts = &found->parts;
    }
    // Takes out the one part; its element stays, even with no parts left, so the numbers of the
    // others do not change.
    for (qsizetype index = 0; index < parts->size(); ++index) {
        if (parts->at(index).name == parsed.part) {
            parts->removeAt(index);
            return 0;
        }
    }
    return wincontacts::kContactPathNotFound;
}

// Foretells the name that createElement would give, without changing anything. With two elements,
// appending gives [3] and prepending gives [1]; a collection not there yet gives [1] either way.
QString ContactData::nextElementName(const QString& name, bool append) const
{
    const ContactCollection* found = collection(name);
    const int number = append && found ? int(found->elements.size()) + 1 : 1;
    return elementPath(name, elementNameOf(name), number);
}

QString ContactData::createElement(const QString& name, bool append)
{
    ContactCollection* found = collection(name);
    if (!found) {
        m_collections << ContactCollection{name, {}};
        found = &m_collections.last();
    }
    // Worked out before the element goes in, or an append to two elements would count three and
    // answer [4] in place of [3].
    const QString created = nextElementName(name, append);
    // A prepended element takes number 1, so paths that callers kept for the others now point one
    // element too low.
    if (append)
        found->elements.append(ContactElement());
    else
        found->elements.prepend(ContactElement());
    return created;
}

HRESULT ContactData::setLabels(const QString& name, const QStringList& labels)
{
    // The path must end at an element; one with a part, or a top-level name, has no labels to set.
    const Path parsed = parse(name);
    ContactElement* found = parsed.valid && parsed.part.isEmpty() ? element(parsed) : nullptr;
    if (!found)
        return wincontacts::kContactPathNotFound;
    found->labels = labels;
    return 0;
}

// The answer has two shapes. Without labels it names the parts, as in
// "PhoneNumberCollection/PhoneNumber[1]/Number", so an element without parts does not show; with
// labels it names the matching elements, as in "PhoneNumberCollection/PhoneNumber[1]".
QStringList ContactData::list(const QString& name, const QStringList& labels, bool any) const
{
    QStringList names;
    const ContactCollection* found = collection(name);
    if (!found)
        return names;
    const QStringView elementName = elementNameOf(name);
    for (qsizetype index = 0; index < found->elements.size(); ++index) {
        const ContactElement& element = found->elements.at(index);
        // The number is the element's place in the whole collection, not among the matches, so
        // that the path leads back to it.
        const QString prefix = elementPath(name, elementName, index + 1);
        if (labels.isEmpty()) {
            for (const NamedValue& part : element.parts)
                names << prefix + u'/' + part.name;
            continue;
        }
        const auto has = [&](const QString& label) { return element.labels.contains(label); };
        // For the labels "Home" and "Work", an element that has just "Home" matches with `any` and
        // not without it. Labels are compared with case.
        const bool matches = any ? std::any_of(labels.begin(), labels.end(), has)
                                 : std::all_of(labels.begin(), labels.end(), has);
        if (matches)
            names << prefix;
    }
    return names;
}

// Collections come first, in the order they are held, then the top-level values under their bare
// names. The values are copies, so the list stays good when the contact changes.
QList<QPair<QString, ContactValue>> ContactData::allValues() const
{
    QList<QPair<QString, ContactValue>> values;
    for (const ContactCollection& collection : m_collections) {
        for (qsizetype index = 0; index < collection.elements.size(); ++index) {
            const QString prefix =
                elementPath(collection.name, elementNameOf(collection.name), index + 1);
            for (const NamedValue& part : collection.elements.at(index).parts)
                values << qMakePair(prefix + u'/' + part.name, part.value);
        }
    }
    for (const NamedValue& value : m_topLevel)
        values << qMakePair(value.name, value.value);
    return values;
}

QList<QPair<QString, QStringList>> ContactData::allLabels() const
{
    QList<QPair<QString, QStringList>> labels;
    for (const ContactCollection& collection : m_collections) {
        for (qsizetype index = 0; index < collection.elements.size(); ++index) {
            const QStringList& list = collection.elements.at(index).labels;
            // Elements without labels are left out, so a path missing from the answer means no
            // labels, not a missing element.
            if (!list.isEmpty())
                labels << qMakePair(
                    elementPath(collection.name, elementNameOf(collection.name), index + 1), list);
        }
    }
    return labels;
}

} // namespace contactstore
