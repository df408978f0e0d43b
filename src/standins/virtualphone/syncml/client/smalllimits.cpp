#include "virtualphone/syncml/client/smalllimits.h"

#include "virtualphone/pellucar/versit/document.h"
#include "virtualphone/pellucar/versit/lines.h"

#include <algorithm>

namespace virtualphone::syncml {
namespace {

/// The most characters of a note's text that the phone declares over 1.1.
constexpr int kNoteLength = 40;

/// What frames an object, which the phone writes anew.
const QByteArrayList kFrame = {"BEGIN", "END", "VERSION"};
/// Bare parameters that say how a value is written, not what kind it is.
const QByteArrayList kEncodings = {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT", "7BIT"};

const SmallLimit* limitNamed(const std::vector<SmallLimit>& limits, const QByteArray& name)
{
    const auto found = std::ranges::find(limits, name, &SmallLimit::name);
    return found == limits.end() ? nullptr : &*found;
}

/// Characters as a reader counts them: a character outside the first plane is one, not two.
qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (!(text[index].isLowSurrogate() && index > 0 && text[index - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

/// The first `count` characters of the text, never half of one.
QString leftCharacters(const QString& text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; end < text.size() && taken < count; ++taken)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

qsizetype joinedSize(const QStringList& components)
{
    return characterCount(components.join(u';'));
}

/// The components cut so that, joined by their semicolons, they hold at most `size` characters.
QStringList cutTo(const QStringList& components, qsizetype size)
{
    QStringList cut;
    qsizetype left = size;
    for (const QString& component : components) {
        if (!cut.isEmpty()) {
            if (left == 0)
                break;
            --left; // the semicolon before it
        }
        cut.append(leftCharacters(component, left));
        left -= characterCount(cut.back());
    }
    return cut;
}

QString what(const QByteArray& name)
{
    return QString::fromLatin1(name);
}

/// The property's line as the phone keeps it, its kinds and its value within the limit.
QByteArray keptLine(const versit::Property& property, const SmallLimit& limit,
                    versit::Leftovers& leftovers)
{
    QByteArray head = property.name;
    for (const QByteArray& type : property.types) {
        if (limit.types.contains(type))
            head += ';' + type;
        else if (!kEncodings.contains(type))
            leftovers.add(u"the %1 kind of a %2"_qs.arg(what(type), what(property.name)));
    }
    QStringList components = property.components();
    if (limit.maxSize > 0 && joinedSize(components) > limit.maxSize) {
        components = cutTo(components, limit.maxSize);
        leftovers.add(u"%1 beyond %2 characters"_qs.arg(what(property.name)).arg(limit.maxSize));
    }
    return versit::classicLine(head, components);
}

/// The one object of that name in the document, at its top or in a container.
const versit::Component* onlyObject(const versit::Component& document, QByteArrayView name)
{
    std::vector<const versit::Component*> found;
    for (const versit::Component& child : document.children) {
        if (child.name == name)
            found.push_back(&child);
        for (const versit::Component& inner : child.children) {
            if (inner.name == name)
                found.push_back(&inner);
        }
    }
    return found.size() == 1 ? found.front() : nullptr;
}

/// The object with only what the limits keep, of that version; nothing when the data holds no
/// one object of that name.
std::optional<QByteArray> keptObject(const std::vector<SmallLimit>& limits, const QByteArray& data,
                                     const QByteArray& name, const QByteArray& version,
                                     versit::Leftovers& leftovers)
{
    const std::optional<versit::Component> document = versit::parseDocument(data);
    const versit::Component* object = document ? onlyObject(*document, name) : nullptr;
    if (!object)
        return std::nullopt;
    QByteArray kept = versit::plainLine("BEGIN", name) + versit::plainLine("VERSION", version);
    std::map<QByteArray, int> occurrences;
    for (const versit::Property& property : object->properties) {
        if (kFrame.contains(property.name))
            continue;
        const SmallLimit* limit = limitNamed(limits, property.name);
        if (!limit) {
            leftovers.add(what(property.name));
            continue;
        }
        if (limit->maxOccur > 0 && ++occurrences[property.name] > limit->maxOccur) {
            leftovers.add(
                u"%1 beyond the %2 that it keeps"_qs.arg(what(property.name)).arg(limit->maxOccur));
            continue;
        }
        kept += keptLine(property, *limit, leftovers);
    }
    return kept + versit::plainLine("END", name);
}

/// Whether the physical line goes on with the next one: a quoted-printable value that ends with
/// its soft line break.
bool goesOn(QByteArrayView line, bool isQuotedPrintable)
{
    return isQuotedPrintable && line.trimmed().endsWith('=');
}

/// The text as the lines of its properties, each with the lines that it is folded onto and its
/// line ends, as they were written.
QByteArrayList propertyLines(const QByteArray& text)
{
    QByteArrayList lines;
    bool continues = false;
    bool isQuotedPrintable = false;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text.indexOf('\n', start);
        const QByteArray line = text.mid(start, end < 0 ? -1 : end + 1 - start);
        start = end < 0 ? text.size() : end + 1;
        // A blank line ends a value of base64 and belongs to it.
        const bool isFolded =
            line.startsWith(' ') || line.startsWith('\t') || line.trimmed().isEmpty();
        if (lines.isEmpty() || !(continues || isFolded)) {
            const std::optional<versit::Property> property = versit::Property::parse(line);
            isQuotedPrintable = property && property->isQuotedPrintable();
            lines.append(line);
        } else {
            lines.back() += line;
        }
        continues = goesOn(line, isQuotedPrintable);
    }
    return lines;
}

/// A plain-text note's first characters, where its limit names its text.
QByteArray keptNote(const std::vector<SmallLimit>& limits, const QByteArray& data,
                    versit::Leftovers& leftovers)
{
    const SmallLimit* body = limitNamed(limits, "BODY");
    const QString text = QString::fromUtf8(data);
    if (!body || body->maxSize <= 0 || characterCount(text) <= body->maxSize)
        return data;
    leftovers.add(u"a note's text beyond %1 characters"_qs.arg(body->maxSize));
    return leftCharacters(text, body->maxSize).toUtf8();
}

} // namespace

std::vector<SmallLimit> smallLimits(Kind kind, Version version, NoteForm notes)
{
    if (kind == Kind::Note) {
        if (version == Version::V12)
            return {};
        if (notes == NoteForm::PlainText)
            return {{"BODY", kNoteLength}};
        return {{"BEGIN"},
                {"END"},
                {"VERSION"},
                {"BODY", kNoteLength, 1},
                {"SUMMARY", kNoteLength, 1},
                {"LAST-MODIFIED", 0, 1}};
    }
    if (kind != Kind::Contact)
        return {};
    const QByteArrayList numberTypes = {"CELL", "HOME", "WORK", "FAX", "VOICE"};
    return {{"BEGIN"},      {"END"}, {"VERSION"}, {"N", 24, 1}, {"TEL", 0, 2, numberTypes},
            {"NOTE", 10, 1}};
}

QByteArray keptWithinSmallLimits(Kind kind, Version version, NoteForm notes, const QByteArray& data,
                                 versit::Leftovers& leftovers)
{
    const std::vector<SmallLimit> limits = smallLimits(kind, version, notes);
    if (limits.empty())
        return data;
    if (kind == Kind::Note && notes == NoteForm::PlainText)
        return keptNote(limits, data, leftovers);
    const bool isCard = kind == Kind::Contact;
    versit::Leftovers objectLeftovers;
    const std::optional<QByteArray> kept = keptObject(limits, data, isCard ? "VCARD" : "VNOTE",
                                                      isCard ? "2.1" : "1.1", objectLeftovers);
    if (!kept)
        return data;
    leftovers.add(objectLeftovers);
    return *kept;
}

QByteArray sentWithinSmallLimits(Kind kind, Version version, NoteForm notes, const QByteArray& data)
{
    const std::vector<SmallLimit> limits = smallLimits(kind, version, notes);
    if (limits.empty() || (kind == Kind::Note && notes == NoteForm::PlainText))
        return data;
    QByteArray sent;
    for (const QByteArray& line : propertyLines(data)) {
        const std::optional<versit::Property> property = versit::Property::parse(line);
        if (!property || limitNamed(limits, property->name))
            sent += line;
    }
    return sent;
}

QByteArray sentData(const Store& store, const Item& item, const ClientSettings& settings)
{
    const QByteArray data =
        toData(store, item, settings.version, settings.timeForm(), settings.notes);
    if (!settings.declaresSmallLimits)
        return data;
    return sentWithinSmallLimits(store.kind, settings.version, settings.notes, data);
}

} // namespace virtualphone::syncml
