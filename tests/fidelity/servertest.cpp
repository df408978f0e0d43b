// The corpus between the phone and syncevolution's SyncML server, over the air, in each mode of
// synchronisation that the phone offers: what a mode carries reaches the other side's store field
// for field, as that store's own export gives it and readers that share no code with the suite
// read it, every item counted in the session's report; and a two-way sync after it carries
// nothing.

#include "comparison.h"

#include "phone/syncml/syncevolution.h"
#include "support/files.h"
#include "support/phone/items.h"
#include "support/phone/virtualphone.h"
#include "support/surroundings.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/pellucar/versit/keptproperties.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace fidelity;

struct ServerTrip
{
    const char* input;
    /// The phone's store, as `vphone sync --store` names it.
    const char* store;
    /// A field, or a kind of item, that one side cannot show as it went in.
    const char* unread = nullptr;
};

std::ostream& operator<<(std::ostream& out, const ServerTrip& trip)
{
    return out << trip.input;
}

/// The phone takes items of up to 1 MB, in messages of at most this size, so that a photo of
/// 300 KB crosses in pieces.
const QString kLargestItem = u"1048576"_qs;
const QString kLargestMessage = u"60000"_qs;

/// A phone and a server of its own, which share one store of the trip.
class PhoneAndServer : public testing::Test
{
protected:
    virtual const ServerTrip& trip() const = 0;

    void SetUp() override
    {
        ASSERT_TRUE(SyncEvolutionServer::isInstalled())
            << "syncevolution-http is not installed: packages.txt lists it";
        m_phone.set({u"syncml"_qs, u"max-object-size"_qs, kLargestItem});
        m_phone.set({u"syncml"_qs, u"max-message-size"_qs, kLargestMessage});
        // The server keeps UTC, wherever the PC and the phone are: it reads a vCalendar rule's
        // weekdays on its own clock, as the table says.
        m_server = std::make_unique<SyncEvolutionServer>(
            SyncEvolutionServer::Options{.deviceId = u"IMEI:"_qs + m_phone.serial(),
                                         .calendarFormat = u"text/calendar"_qs,
                                         .zone = u"UTC"_qs});
        ASSERT_TRUE(m_server->isReady()) << m_server->output().toStdString();
    }

    QString input() const { return QDir(corpus()).filePath(QString::fromLatin1(trip().input)); }

    /// The stores on the way, as the table names them, and what the trip allows beside.
    QStringList stores() const
    {
        QStringList stores{u"Phone"_qs, u"SyncEvolution server"_qs};
        if (trip().unread)
            stores.append(u"--allow="_qs + QString::fromLatin1(trip().unread));
        return stores;
    }

    /// What `vphone sync` printed of a session in `mode` with the server.
    QString sync(const QString& mode) const
    {
        return QString::fromUtf8(
            m_phone.run(u"sync"_qs, {u"--server"_qs, m_server->url(), u"--mode"_qs, mode,
                                     u"--store"_qs, QString::fromLatin1(trip().store)}));
    }

    QString store() const { return QString::fromLatin1(trip().store); }
    bool isContacts() const { return store() == u"contacts"; }

    /// The phone imports a calendar as a .vcs file, as its user would.
    void importIntoPhone(const QString& input) const
    {
        QString file = input;
        if (!isContacts()) {
            file = support::scratchPath(QFileInfo(input).completeBaseName() + u".vcs"_qs);
            QFile::remove(file);
            QFile::copy(input, file);
        }
        m_phone.importFiles({file});
    }

    /// The server's items of the store as one file, as its own export gives them.
    QString serverItems() const
    {
        const QString exported = support::scratchPath(u"exported-%1"_qs.arg(++m_exports));
        EXPECT_TRUE(m_server->exportStore(store(), exported)) << m_server->output().toStdString();
        const QString file =
            support::scratchPath(isContacts() ? u"server.vcf"_qs : u"server.ics"_qs);
        const support::Finished collected = runReader(u"storefiles.py"_qs, {exported, file});
        EXPECT_EQ(collected.exitCode, 0) << collected.errors.constData();
        return file;
    }

    /// The phone's items of the store as it sends them.
    QString phoneItems() const
    {
        return support::writeFile(
            isContacts() ? u"phone.vcf"_qs : u"phone.vcs"_qs,
            m_phone.run(u"export"_qs, {isContacts() ? u"Contacts"_qs : u"Calendar"_qs}));
    }

    /// How many items the phone's store holds, as its dump counts them.
    qsizetype phoneCount() const
    {
        return m_phone.dump(isContacts() ? u"contacts"_qs : u"calendar"_qs).size();
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    std::unique_ptr<SyncEvolutionServer> m_server;
    mutable int m_exports = 0;
};

/// How the phone writes its messages, as `vphone set SERIAL syncml encoding` names it: WBXML
/// carries each item as opaque bytes in a binary frame, XML as text.
using EncodedTrip = std::tuple<ServerTrip, const char*>;

/// A slow sync takes the phone's items to the server's file store, a refresh from the server
/// gives them back to the phone, which empties its store for them, and a two-way sync after it
/// carries nothing; in each encoding.
class ThroughAServer : public PhoneAndServer, public testing::WithParamInterface<EncodedTrip>
{
protected:
    const ServerTrip& trip() const override { return std::get<0>(GetParam()); }

    void SetUp() override
    {
        PhoneAndServer::SetUp();
        m_phone.set({u"syncml"_qs, u"encoding"_qs, QString::fromLatin1(std::get<1>(GetParam()))});
    }
};

TEST_P(ThroughAServer, EveryFieldThatBothHoldCrossesEachWayAndStaysPut)
{
    const QString file = input();
    importIntoPhone(file);

    const QString slow = sync(u"slow"_qs);
    EXPECT_TRUE(slow.contains(u": slow, "_qs)) << slow.toStdString();
    expectSame(file, serverItems(), stores());

    const QString refresh = sync(u"refresh-from-server"_qs);
    EXPECT_TRUE(refresh.contains(u": refresh-from-server, 0 sent"_qs)) << refresh.toStdString();
    expectSame(file, phoneItems(), stores());

    const QString quiet = sync(u"two-way"_qs);
    EXPECT_TRUE(quiet.contains(u": two-way, 0 sent, 0 received"_qs)) << quiet.toStdString();
}

// The phone keeps journal entries as notes, which travel in a store of their own.
constexpr ServerTrip kServerTrips[] = {
    {"mapping.vcf", "contacts"},
    // The server's store writes the commas between children unescaped, which vCard 3.0 reads as
    // a list; the phone gets them back whole.
    {"rows.vcf", "contacts", "X-CHILDREN"},
    {"numbers.vcf", "contacts"},
    {"sip.vcf", "contacts"},
    {"addresses.vcf", "contacts"},
    {"kinds.vcf", "contacts"},
    {"folds.vcf", "contacts"},
    {"softbreaks.vcf", "contacts"},
    {"escapes.vcf", "contacts"},
    {"scripts.vcf", "contacts"},
    {"long.vcf", "contacts"},
    {"photo.vcf", "contacts"},
    {"phone.vcs", "calendar"},
    {"described.ics", "calendar"},
    {"zones.ics", "calendar"},
    {"days.ics", "calendar"},
    {"times.ics", "calendar"},
    {"recurrence.ics", "calendar"},
    {"exceptions.ics", "calendar"},
    {"changes.ics", "calendar"},
    {"scripts.ics", "calendar", "VJOURNAL"},
    {"todos.ics", "calendar", "VJOURNAL"},
};

/// "mapping_vcf_wbxml"
std::string encodedNameOf(const testing::TestParamInfo<EncodedTrip>& info)
{
    QString name = QString::fromLatin1(std::get<0>(info.param).input) + u'_'
                   + QString::fromLatin1(std::get<1>(info.param));
    return name.replace(u'.', u'_').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Corpus, ThroughAServer,
                         testing::Combine(testing::ValuesIn(kServerTrips),
                                          testing::Values("xml", "wbxml")),
                         encodedNameOf);

/// Which store a mode fills in the test: the server's from the phone's, or the phone's from the
/// server's.
enum class Towards { Server, Phone };

/// Whether the items are new to the store that the mode fills, or held by both sides already and
/// changed on the side that sends them.
enum class Change { Addition, Replacement };

struct Mode
{
    const char* name;
    Towards towards;
    Change change = Change::Addition;
};

/// The modes but the two of ThroughAServer, a slow sync towards the server and a refresh from it;
/// and those that carry changes, each way.
constexpr Mode kModes[] = {
    {"two-way", Towards::Server},
    {"one-way-from-phone", Towards::Server},
    {"refresh-from-phone", Towards::Server},
    {"slow", Towards::Phone},
    {"two-way", Towards::Phone},
    {"one-way-from-server", Towards::Phone},
    {"two-way", Towards::Server, Change::Replacement},
    {"one-way-from-phone", Towards::Server, Change::Replacement},
    {"two-way", Towards::Phone, Change::Replacement},
    {"one-way-from-server", Towards::Phone, Change::Replacement},
};

/// A server's file store tells a changed item by its file's time.
constexpr qint64 kLaterOnTheServer = 60;

using ModeTrip = std::tuple<ServerTrip, Mode>;

/// The lines of a session's report that name an item that did not travel.
QStringList itemsLeft(const QString& report)
{
    QStringList left;
    for (const QString& line : report.split(u'\n')) {
        if (line.startsWith(u"  not "))
            left.append(line.trimmed());
    }
    return left;
}

/// Each mode carries the file to the store that it fills, as additions: one that sends the phone's
/// changes, after a session that left both sides empty, or a refresh from the phone over an item of
/// the server's own that it must replace; one that brings the server's, after the phone's items
/// went to the server in a slow sync and were deleted on the phone in a two-way sync when the
/// server's store lost them, and came back to the server's store as new files. Every item is
/// counted in the session's report, none is named as left behind, and the side that the mode fills
/// holds every field that both hold. A mode that carries changes does so after a slow sync that
/// gave the server the file: the phone's user saves every item again unchanged, or the server's
/// store finds every file newer, and the whole item replaces the other side's.
class InEveryMode : public PhoneAndServer, public testing::WithParamInterface<ModeTrip>
{
protected:
    const ServerTrip& trip() const override { return std::get<0>(GetParam()); }
    const Mode& mode() const { return std::get<1>(GetParam()); }
    QString modeName() const { return QString::fromLatin1(mode().name); }

    /// The report line of a store that was carried, with what went each way.
    QString carried(const QString& name, qsizetype sent, qsizetype received) const
    {
        return u": %1, %2 sent, %3 received"_qs.arg(name).arg(sent).arg(received);
    }

    void expectSession(const QString& report, const QString& line) const
    {
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << " in:\n"
                                           << report.toStdString();
        EXPECT_TRUE(itemsLeft(report).isEmpty()) << report.toStdString();
    }

    /// The phone holds the file, and the server what the mode must replace or nothing.
    void prepareTowardsServer(const QString& file) const
    {
        if (modeName() == u"refresh-from-phone")
            support::writeFile(m_server->storeFolder(store()) + u"/stray"_qs, strayItem());
        else
            expectSession(sync(u"two-way"_qs), carried(u"slow"_qs, 0, 0));
        importIntoPhone(file);
    }

    /// An item that the server's store holds and the phone never had.
    QByteArray strayItem() const
    {
        if (isContacts())
            return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Stray;Server\r\nFN:Server Stray\r\n"
                   "END:VCARD\r\n";
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel//Fidelity//EN\r\n"
               "BEGIN:VEVENT\r\nUID:stray\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART:20261201T100000Z\r\nDTEND:20261201T110000Z\r\nSUMMARY:Server stray\r\n"
               "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }

    /// The server holds the file as it wrote it, and the phone holds nothing; answers how many
    /// items the server holds.
    qsizetype prepareTowardsPhone(const QString& file) const
    {
        importIntoPhone(file);
        const qsizetype items = phoneCount();
        expectSession(sync(u"slow"_qs), carried(u"slow"_qs, items, 0));
        const QDir folder(m_server->storeFolder(store()));
        const QString kept = support::scratchPath(u"kept"_qs);
        QDir().mkpath(kept);
        for (const QString& name : folder.entryList(QDir::Files)) {
            EXPECT_TRUE(QFile::rename(folder.filePath(name), kept + u'/' + name))
                << name.toStdString();
        }
        expectSession(sync(u"two-way"_qs), carried(u"two-way"_qs, 0, items));
        EXPECT_EQ(phoneCount(), 0);
        for (const QString& name : QDir(kept).entryList(QDir::Files)) {
            EXPECT_TRUE(QFile::copy(kept + u'/' + name, folder.filePath(u"again-"_qs + name)))
                << name.toStdString();
        }
        return items;
    }

    /// Both sides hold the file, the server as it wrote it; answers how many items each holds.
    qsizetype prepareOnBoth(const QString& file) const
    {
        importIntoPhone(file);
        const qsizetype items = phoneCount();
        expectSession(sync(u"slow"_qs), carried(u"slow"_qs, items, 0));
        if (mode().towards == Towards::Server)
            saveEveryItemAgainOnThePhone();
        else
            makeEveryFileNewerOnTheServer();
        return items;
    }

    void saveEveryItemAgainOnThePhone() const
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore items(m_phone.serial());
        const virtualphone::Kind kind =
            isContacts() ? virtualphone::Kind::Contact : virtualphone::Kind::CalendarEntry;
        const phone::Code saved = items.transact([&] {
            virtualphone::Editor editor(items, *state);
            for (const virtualphone::Item& item : items.all(kind)) {
                if (!editor.replace(item.place.number, item.content, phone::kFolderRoot))
                    return phone::ESARV_UNKNOWN_ERROR;
            }
            return phone::SARV_OK;
        });
        ASSERT_EQ(saved, phone::SARV_OK);
    }

    void makeEveryFileNewerOnTheServer() const
    {
        const QDir folder(m_server->storeFolder(store()));
        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(kLaterOnTheServer);
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile item(folder.filePath(name));
            EXPECT_TRUE(item.open(QIODevice::ReadWrite)
                        && item.setFileTime(later, QFileDevice::FileModificationTime))
                << name.toStdString();
        }
    }

    /// How many items the side that the mode fills must be told of, once it is ready.
    qsizetype prepare(const QString& file) const
    {
        if (mode().change == Change::Replacement)
            return prepareOnBoth(file);
        if (mode().towards == Towards::Phone)
            return prepareTowardsPhone(file);
        prepareTowardsServer(file);
        return phoneCount();
    }
};

TEST_P(InEveryMode, CarriesEveryFieldThatBothHoldAndStaysPut)
{
    const QString file = input();
    const qsizetype items = prepare(file);
    if (mode().towards == Towards::Server) {
        expectSession(sync(modeName()), carried(modeName(), items, 0));
        RecordProperty("server", expectSame(file, serverItems(), stores()).toStdString());
    } else {
        expectSession(sync(modeName()), carried(modeName(), 0, items));
        EXPECT_EQ(phoneCount(), items);
        RecordProperty("phone", expectSame(file, phoneItems(), stores()).toStdString());
    }
    expectSession(sync(u"two-way"_qs), carried(u"two-way"_qs, 0, 0));
}

/// "mapping_vcf_one_way_from_phone_ToServer", "..._Changed"
std::string nameOf(const testing::TestParamInfo<ModeTrip>& info)
{
    const ServerTrip& trip = std::get<0>(info.param);
    const Mode& mode = std::get<1>(info.param);
    const QString towards = mode.towards == Towards::Server ? u"ToServer"_qs : u"ToPhone"_qs;
    const QString change = mode.change == Change::Replacement ? u"_Changed"_qs : QString();
    QString name = QString::fromLatin1(trip.input) + u'_' + QString::fromLatin1(mode.name) + u'_'
                   + towards + change;
    return name.replace(u'.', u'_').replace(u'-', u'_').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Corpus, InEveryMode,
                         testing::Combine(testing::ValuesIn(kServerTrips),
                                          testing::ValuesIn(kModes)),
                         nameOf);

/// The item with the value of the first line of the property, and of the lines that continue it,
/// replaced by `value`; its parameters stay.
QByteArray withFirstValue(const QByteArray& item, const QByteArray& property,
                          const QByteArray& value)
{
    QByteArrayList lines = item.split('\n');
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QByteArray& line = lines[at];
        const bool named = line.startsWith(property + ':') || line.startsWith(property + ';');
        const qsizetype colon = line.indexOf(':');
        if (!named || colon < 0)
            continue;
        const QByteArray end = line.endsWith('\r') ? "\r" : "";
        lines[at] = line.left(colon + 1) + value + end;
        while (at + 1 < lines.size()
               && (lines[at + 1].startsWith(' ') || lines[at + 1].startsWith('\t')))
            lines.removeAt(at + 1);
        break;
    }
    return lines.join('\n');
}

/// An item that the server holds, the property that the phone's user changes in it and the value
/// that they give it.
struct EditedItem
{
    const char* input;
    const char* store;
    const char* property;
    const char* value;
};

/// The card with every property that the corpus gives, another of vCard 4.0's properties, whose
/// first number the phone's user changes; the event with categories, a class, attendees, a
/// priority and a display alarm, whose place they change.
constexpr EditedItem kEditedItems[] = {
    {"wide30.vcf", "contacts", "TEL", "+44 7700 900123"},
    {"wide.ics", "calendar", "LOCATION", "Dome 4"},
};

/// A dialect of SyncML and an encoding, as `vphone set SERIAL syncml version` and `... encoding`
/// name them.
using EditedTrip = std::tuple<EditedItem, const char*, const char*>;

/// The server holds the items of a file as another program gave them to it; a new phone
/// slow-syncs and its user changes one field of each item; a two-way sync then leaves the server
/// with its items as they were but that field. Every other difference is a row of the table of
/// fields, in each dialect and encoding.
class EditedOnThePhone : public PhoneAndServer, public testing::WithParamInterface<EditedTrip>
{
protected:
    const ServerTrip& trip() const override { return m_trip; }
    const EditedItem& edited() const { return std::get<0>(GetParam()); }

    void SetUp() override
    {
        PhoneAndServer::SetUp();
        m_phone.set({u"syncml"_qs, u"version"_qs, QString::fromLatin1(std::get<1>(GetParam()))});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, QString::fromLatin1(std::get<2>(GetParam()))});
    }

    /// The items that the server holds, each a file of its store: the file's cards, or the
    /// calendar's first event.
    QByteArrayList serversItems() const
    {
        const QByteArray file = support::readFile(input());
        if (isContacts())
            return support::itemsOf(file, "END:VCARD");
        const qsizetype begin = file.indexOf("BEGIN:VEVENT");
        const qsizetype end = file.indexOf('\n', file.indexOf("END:VEVENT")) + 1;
        return {file.left(begin) + file.mid(begin, end - begin) + "END:VCALENDAR\r\n"};
    }

    void putOnTheServer(const QByteArrayList& items) const
    {
        for (qsizetype at = 0; at < items.size(); ++at)
            support::writeFile(m_server->storeFolder(store()) + u"/item%1"_qs.arg(at), items[at]);
    }

    /// The phone's user changes the field of each item through the phone's own screens.
    void changeEachItem() const
    {
        const QJsonArray held = m_phone.dump(isContacts() ? u"contacts"_qs : u"calendar"_qs);
        const QByteArrayList items = support::itemsOf(
            m_phone.run(u"export"_qs, {isContacts() ? u"Contacts"_qs : u"Calendar"_qs}),
            isContacts() ? "END:VCARD" : "END:VCALENDAR");
        ASSERT_EQ(items.size(), held.size()) << "the phone's export and dump list other items";
        for (qsizetype at = 0; at < items.size(); ++at) {
            const QString file =
                support::writeFile(support::scratchPath(u"edit/item%1.%2"_qs.arg(at).arg(
                                       isContacts() ? u"vcf" : u"vcs")),
                                   withFirstValue(items[at], edited().property, edited().value));
            m_phone.run(u"edit"_qs, {held[at].toObject().value(u"uid"_qs).toString(), file});
        }
    }

    /// "--declared=Phone=FILE": the properties that the phone tells the server it keeps of the
    /// store's items, a name a line, from the one table of what its records hold. The server
    /// keeps its own of every other, whatever the phone's rows say of them.
    QString declaredByThePhone() const
    {
        using virtualphone::versit::KeptProperty;
        const virtualphone::Kind kind =
            isContacts() ? virtualphone::Kind::Contact : virtualphone::Kind::CalendarEntry;
        QByteArray names;
        for (const KeptProperty& kept : virtualphone::versit::keptProperties(kind)) {
            if (kept.declared)
                names += kept.name + '\n';
        }
        return u"--declared=Phone="_qs
               + support::writeFile(support::scratchPath(u"declared.txt"_qs), names);
    }

    /// The server's items as they must be after the phone's change.
    QString wanted(const QByteArrayList& items) const
    {
        QByteArray changed;
        for (const QByteArray& item : items)
            changed += withFirstValue(item, edited().property, edited().value);
        return support::writeFile(
            support::scratchPath(isContacts() ? u"wanted.vcf"_qs : u"wanted.ics"_qs), changed);
    }

private:
    ServerTrip m_trip{edited().input, edited().store};
};

TEST_P(EditedOnThePhone, TheServerKeepsEveryFieldButTheChangedOne)
{
    const QByteArrayList items = serversItems();
    putOnTheServer(items);
    const QString slow = sync(u"slow"_qs);
    EXPECT_TRUE(slow.contains(u": slow, 0 sent, %1 received"_qs.arg(items.size())))
        << slow.toStdString();
    ASSERT_NO_FATAL_FAILURE(changeEachItem());
    const QString edit = sync(u"two-way"_qs);
    EXPECT_TRUE(edit.contains(u": two-way, %1 sent, 0 received"_qs.arg(items.size())))
        << edit.toStdString();
    // The server held the items first: what it lost of a card that the phone changed is its own,
    // and the phone's rows speak only of what the phone declares.
    expectSame(wanted(items), serverItems(),
               stores() << u"--from=SyncEvolution server"_qs << declaredByThePhone());
}

/// "wide30_vcf_1_1_wbxml"
std::string editedTripName(const testing::TestParamInfo<EditedTrip>& info)
{
    QString name = u"%1_%2_%3"_qs.arg(QString::fromLatin1(std::get<0>(info.param).input),
                                      QString::fromLatin1(std::get<1>(info.param)),
                                      QString::fromLatin1(std::get<2>(info.param)));
    return name.replace(u'.', u'_').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Corpus, EditedOnThePhone,
                         testing::Combine(testing::ValuesIn(kEditedItems),
                                          testing::Values("1.1", "1.2"),
                                          testing::Values("xml", "wbxml")),
                         editedTripName);

/// The phone keeps the journal entries of a calendar as notes, which the server's store keeps as
/// plain text, one file each: lines in other scripts, long ones, and line breaks within.
class NotesThroughAServer : public PhoneAndServer
{
protected:
    const ServerTrip& trip() const override
    {
        static constexpr ServerTrip kJournals{"scripts.ics", "notes"};
        return kJournals;
    }

    QStringList noteTexts() const
    {
        QStringList texts;
        for (const QJsonValue note : m_phone.dump(u"notes"_qs))
            texts.append(note[u"text"].toString());
        texts.sort();
        return texts;
    }
};

TEST_F(NotesThroughAServer, EveryNoteComesBackAsItLeftHoweverOftenItPasses)
{
    importIntoPhone(input());
    const QStringList before = noteTexts();
    ASSERT_EQ(before.size(), 5);
    for (const QString& mode : {u"slow"_qs, u"refresh-from-server"_qs, u"refresh-from-phone"_qs,
                                u"refresh-from-server"_qs, u"slow"_qs, u"two-way"_qs}) {
        const QString report = sync(mode);
        EXPECT_FALSE(report.contains(u"failed"_qs)) << report.toStdString();
        EXPECT_EQ(noteTexts().join(u" | ").toStdString(), before.join(u" | ").toStdString())
            << "after " << mode.toStdString() << ":\n"
            << report.toStdString();
    }
}

} // namespace
