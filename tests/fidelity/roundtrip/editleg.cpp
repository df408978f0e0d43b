#include "editleg.h"

#include "readers.h"
#include "steps.h"
#include "tablerows.h"

#include "phonetransport.h"

#include "support/files.h"
#include "support/phone/items.h"
#include "support/surroundings.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace roundtrip {
namespace {

/// One side of the partnership: the phone, or a PC store.
struct Side
{
    const PhoneLink& link;
    /// Null for the phone.
    const PcStore* store;
    Store kind;
    Content content;

    void write(const QString& file) const
    {
        if (store)
            dumpStore(*store, file);
        else
            exportPhone(link, content, file);
    }

    QByteArray read() const
    {
        const QString file = support::scratchPath(u"sides/side"_qs);
        write(file);
        return support::readFile(file);
    }
};

/// The property that the middle store's user changes in each item: an entry's location where
/// the phone keeps no description, but where the PC store's user can give an entry no place
/// either, its description, which then stays on the PC.
QByteArray editedProperty(Content content, bool keepsDescriptions, bool keepsPlaces)
{
    if (content == Content::Contacts)
        return "NOTE";
    return keepsDescriptions || !keepsPlaces ? "DESCRIPTION" : "LOCATION";
}

/// The name of a property line, before its parameters and value, in capitals.
QByteArray propertyName(const QByteArray& line)
{
    qsizetype end = line.indexOf(':');
    const qsizetype parameters = line.indexOf(';');
    if (parameters >= 0 && (end < 0 || parameters < end))
        end = parameters;
    return line.left(end < 0 ? line.size() : end).toUpper();
}

/// The item with every line of the property `name` taken out: a folded line, the lines of a
/// Base64 value and those of a quoted-printable value that ends in "=" go with the line that
/// they continue.
QByteArray withoutProperty(const QByteArray& item, const QByteArray& name)
{
    QByteArray kept;
    bool dropping = false;
    bool quoted = false;
    bool continues = false;
    for (const QByteArray& raw : item.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (raw.isEmpty())
            continue;
        const bool continuation =
            continues || line.isEmpty() || line.startsWith(' ') || line.startsWith('\t');
        if (!continuation) {
            dropping = propertyName(line) == name;
            quoted = line.left(line.indexOf(':')).toUpper().contains("QUOTED-PRINTABLE");
        }
        continues = quoted && line.endsWith('=');
        if (!dropping)
            kept += line + "\r\n";
    }
    return kept;
}

/// The phone's user changes the property of the item: the old lines go, the new one stands
/// before the end of the item's innermost component.
QByteArray editedItem(const QByteArray& item, const QByteArray& property)
{
    QByteArray edited = withoutProperty(item, property);
    const QByteArray line = property + ':' + editedText().toUtf8() + "\r\n";
    for (const char* end : {"END:VCARD", "END:VEVENT", "END:VTODO"}) {
        const qsizetype at = edited.indexOf(end);
        if (at >= 0)
            return edited.insert(at, line);
    }
    return edited;
}

/// Whether the phone's user can give the item that property: a phone that keeps no description
/// keeps no place of a to-do either, whose text names it.
bool isEditable(const QByteArray& item, const QByteArray& property)
{
    return property != "LOCATION" || !item.contains("BEGIN:VTODO");
}

/// The bytes as quoted-printable, which is how a note's text that spans lines is written: every
/// byte but a printable ASCII character other than "=" becomes "=" and its two hexadecimal digits.
QByteArray quotedPrintable(const QByteArray& bytes)
{
    QByteArray written;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= ' ' && code <= '~' && code != '=')
            written += byte;
        else
            written += '=' + QByteArray::number(code, 16).rightJustified(2, '0').toUpper();
    }
    return written;
}

/// The note of that text after its user changed what stands below its first line, which the
/// phone shows as the note's subject.
QByteArray editedNote(const QString& text)
{
    const QString changed = text.section(u'\n', 0, 0) + u"\r\n"_qs + editedText();
    return "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:"
           + quotedPrintable(changed.toUtf8()) + "\r\nEND:VNOTE\r\n";
}

/// The phone's user changes the text of every note, the phone's form of a journal entry, through
/// the phone's own screens: a note has no place, nor any field but its text.
void editNotesOnThePhone(const PhoneLink& link)
{
    const QJsonArray notes = link.m_phone.dump(u"notes"_qs);
    for (qsizetype at = 0; at < notes.size(); ++at) {
        const QJsonObject note = notes[at].toObject();
        const QString file = support::writeFile(support::scratchPath(u"edit/note%1.vnt"_qs.arg(at)),
                                                editedNote(note.value(u"text"_qs).toString()));
        link.m_phone.run(u"edit"_qs, {note.value(u"uid"_qs).toString(), file});
    }
}

/// The phone's user changes every card, or every event and to-do that can take the property and
/// the text of every note, through the phone's own screens: `vphone edit` with the item as the
/// phone holds it but the one property.
void editOnThePhone(const PhoneLink& link, Content content, const QByteArray& property)
{
    const bool contacts = content == Content::Contacts;
    const QJsonArray held = link.m_phone.dump(contacts ? u"contacts"_qs : u"calendar"_qs);
    const QByteArrayList items = support::itemsOf(
        link.m_phone.run(u"export"_qs, {contacts ? u"Contacts"_qs : u"Calendar"_qs}),
        contacts ? "END:VCARD" : "END:VCALENDAR");
    ASSERT_EQ(items.size(), held.size()) << "the phone's export and dump list other items";
    for (qsizetype at = 0; at < items.size(); ++at) {
        if (!isEditable(items[at], property))
            continue;
        const QString uid = held[at].toObject().value(u"uid"_qs).toString();
        const QString file = support::writeFile(
            support::scratchPath(u"edit/item%1.%2"_qs.arg(at).arg(contacts ? u"vcf" : u"vcs")),
            editedItem(items[at], property));
        link.m_phone.run(u"edit"_qs, {uid, file});
    }
    if (!contacts)
        editNotesOnThePhone(link);
}

/// The PC store's items as its own tool gives them, into the output folder as `NAME.stored`.
QString writeStored(const PcStore& store, const QDir& out, const char* name)
{
    const QString file = out.filePath(QString::fromLatin1(name) + u".stored"_qs);
    const QString failure = store.dumpAsStored(file);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    return file;
}

/// The run wrote into the PC store nothing but `text`, where the phone's user changed a field,
/// and the store's own upkeep of a change.
void expectNothingUnasked(const PcStore& store, const QString& before, const QString& after,
                          const QString& text)
{
    QStringList arguments{store.kindName(), before, after};
    if (!text.isEmpty())
        arguments << text;
    const QString written = findUnaskedWrites(arguments);
    EXPECT_TRUE(written.isEmpty()) << "the run wrote into the PC store what nobody asked for:\n"
                                   << written.toStdString();
}

/// Whether the items of `after` are those of `before`, each once, every field as it was; with
/// `edited`, that field of each item of the `editedKinds` holds the middle store's text, but of a
/// contact that the run's `report`, where given, names as one that the phone has no place for the
/// field of.
void expectEveryField(const QString& before, const QString& after, const QByteArray& edited,
                      const char* what, const QString& report = {}, const QString& editedKinds = {})
{
    QStringList arguments{before, after};
    if (!edited.isEmpty())
        arguments << QString::fromLatin1(edited) << editedText();
    if (!edited.isEmpty() && (!report.isEmpty() || !editedKinds.isEmpty()))
        arguments << report;
    if (!edited.isEmpty() && !editedKinds.isEmpty())
        arguments << editedKinds;
    const QString failure = checkFields(arguments);
    EXPECT_TRUE(failure.isEmpty()) << what << ":\n" << failure.toStdString();
}

/// The kinds of entries whose edited property the first store holds after the second run, beside
/// the notes whose text the middle store's user changed: events and to-dos; events alone
/// where the middle store's user gives a to-do no place; none where a phone synchronised without
/// SyncML takes no description from the PC, whose change stays there, or where the first store
/// keeps no place that the phone's user gives, as the Organizer.
QStringList editedEntries(const QByteArray& property, bool direct, bool phoneFirst,
                          const PcStore& store)
{
    if (direct && property == "DESCRIPTION")
        return {};
    if (property == "LOCATION" && !phoneFirst && !store.keepsPlacesOfEntries())
        return {};
    if (property == "LOCATION" && (!phoneFirst || !store.keepsPlacesOfToDos()))
        return {u"event"_qs};
    return {u"event"_qs, u"to-do"_qs};
}

/// The kinds of items whose edited property the first store holds after the second run, as the
/// checker names them: the entries of `editedEntries`, and the journal entries, which a phone
/// keeps as notes, whose text the middle store's user changes with either phone, where the PC
/// store carries notes.
QString editedKinds(const QByteArray& property, bool direct, bool phoneFirst, const PcStore& store)
{
    QStringList kinds = editedEntries(property, direct, phoneFirst, store);
    if (store.changesNotes())
        kinds << u"journal"_qs;
    return kinds.isEmpty() ? u"none"_qs : kinds.join(u',');
}

/// The middle store after the first run holds every field of the first store that both can hold,
/// each as the table of fields says that they keep it.
void expectCarriedToTheMiddle(const Side& first, const Side& middle, const QString& filled,
                              const QString& carried, bool direct)
{
    QStringList arguments = {filled, carried, tableName(first.kind), tableName(middle.kind)};
    if (direct)
        arguments << fidelity::rowsWithoutSyncML();
    if (direct && (first.kind == Store::Notes || middle.kind == Store::Notes))
        arguments << QString::fromLatin1(fidelity::kNotesWithoutSyncML);
    const QString failure = compareAlongStores(arguments);
    EXPECT_TRUE(failure.isEmpty()) << "the middle store after the first run differs from the "
                                      "first store:\n"
                                   << failure.toStdString();
}

} // namespace

QString editedText()
{
    return u"Changed in the middle store"_qs;
}

void editInTheMiddle(const RoundTripPath& path, const QString& input, const QString& outputFolder,
                     const TripOptions& options)
{
    const Content content = contentOf(input);
    const bool phoneFirst = path.first == Store::Phone;
    // A phone synchronised without SyncML carries no description of an event.
    const bool direct = synchronisesDirectly(options.model);
    const PcStore store(phoneFirst ? path.middle : path.first, content, 1);
    const QByteArray property =
        editedProperty(content, !direct, !phoneFirst || store.keepsPlacesOfEntries());
    const std::unique_ptr<PhoneLink> link = newPhone(options);
    if (phoneFirst) {
        store.makeEmpty();
        // A file that the phone refuses whole gives the leg nothing to carry.
        ASSERT_TRUE(importIntoPhone(*link, input)) << "the leg stops where the phone refused";
    } else {
        ASSERT_TRUE(store.fill(input)) << "the first store cannot take this file";
    }
    const Side phone{*link, nullptr, Store::Phone, content};
    const Side pc{*link, &store, phoneFirst ? path.middle : path.first, content};
    const Side& first = phoneFirst ? phone : pc;
    const Side& middle = phoneFirst ? pc : phone;
    const QDir out(outputFolder);
    const auto file = [&](const char* stem, const Side& side) {
        return out.filePath(itemFileName(QString::fromLatin1(stem), side.kind, content));
    };
    first.write(file("filled", first));
    if (!phoneFirst)
        expectFilledAsGiven(input, file("filled", first), first.kind);

    ASSERT_TRUE(link->connectPhone());
    QString settings;
    writeReport(outputFolder, 1, synchroniseWith(*link, store, settings));
    middle.write(file("middle", middle));
    expectCarriedToTheMiddle(first, middle, file("filled", first), file("middle", middle), direct);

    if (phoneFirst) {
        const QString failure = store.editEveryItem(editedText(), property == "LOCATION");
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    } else {
        ASSERT_NO_FATAL_FAILURE(editOnThePhone(*link, content, property));
    }
    middle.write(file("changed", middle));
    const QString storedBefore = writeStored(store, out, "before");

    writeReport(outputFolder, 2, synchronise(*link, settings));
    first.write(file("edited", first));
    middle.write(file("settled", middle));
    // Where the PC's user made the edit, the run has nothing to write into the PC store.
    expectNothingUnasked(store, storedBefore, writeStored(store, out, "after"),
                         phoneFirst ? QString() : editedText());
    // A phone keeps what it has a place for; the run that carries the edit names the rest.
    expectEveryField(file("filled", first), file("edited", first), property,
                     "the first store after the middle store's edit",
                     phoneFirst ? out.filePath(u"result2.txt"_qs) : QString(),
                     editedKinds(property, direct, phoneFirst, store));
    expectEveryField(file("changed", middle), file("settled", middle), {},
                     "the middle store after the run that carried its edit");

    const QByteArray firstBefore = first.read();
    const QByteArray middleBefore = middle.read();
    writeReport(outputFolder, 3, synchronise(*link, settings));
    EXPECT_EQ(first.read(), firstBefore) << "a run with nothing changed wrote the first store";
    EXPECT_EQ(middle.read(), middleBefore) << "a run with nothing changed wrote the middle store";
}

} // namespace roundtrip
