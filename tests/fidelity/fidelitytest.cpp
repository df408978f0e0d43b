// Items that other programs wrote, carried along each path of stores by sync-roundtrip through
// whole synchronisations, and compared field by field with what went in by readers that share no
// code with the suite: python3-vobject, python3-icalendar, and for vCard 2.1 and vCalendar 1.0 a
// reader of their own unfolding rules. A field may differ only where the table of fields in the
// documentation says that a store on the way cannot hold it.

#include "phone/syncml/syncevolution.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kReaders = QStringLiteral(FIDELITY_SOURCE "/readers");
const QString kTable = QStringLiteral(FIDELITY_DOCS "/sync-fidelity.md");

struct Trip
{
    const char* path;
    const char* input;
    /// The stores on the way, as the table names them: the first and the middle one.
    const char* first;
    const char* middle;
    /// A field that the middle store keeps where its reader does not look, checked on the last.
    const char* unread = nullptr;
};

std::ostream& operator<<(std::ostream& out, const Trip& trip)
{
    return out << trip.path << " " << trip.input;
}

/// The file of the store's items that sync-roundtrip wrote: "middle.vcf", "last.ics".
QString itemFile(const QString& folder, const char* stem, const char* store, const QString& input)
{
    QString suffix = u".vcf"_qs;
    if (!input.endsWith(suffix))
        suffix = qstrcmp(store, "Phone") == 0 ? u".vcs"_qs : u".ics"_qs;
    return QDir(folder).filePath(QString::fromLatin1(stem) + suffix);
}

/// Runs a reader of the tests: `script` with its arguments.
support::Finished runReader(const QString& script, const QStringList& arguments)
{
    return support::runPython(u"import runpy, sys\n"
                              "sys.path.insert(0, sys.argv[1])\n"
                              "sys.argv = sys.argv[2:]\n"
                              "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                              QStringList{kReaders, kReaders + u'/' + script} + arguments);
}

QString corpus()
{
    const QString folder = support::scratchPath(u"corpus"_qs);
    const support::Finished made =
        support::runPython(u"import runpy, sys\nsys.argv = sys.argv[1:]\n"
                           "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                           {QStringLiteral(FIDELITY_SOURCE "/corpus/make.py"), folder});
    EXPECT_EQ(made.exitCode, 0) << made.errors.constData();
    return folder;
}

/// The first day after the calendar window of a new partnership, which reaches a month ahead: a
/// store that keeps a series as its occurrences holds those before it.
QString windowEnd()
{
    return u"--window-end="_qs + QDate::currentDate().addMonths(1).addDays(1).toString(Qt::ISODate);
}

/// Every field of `before` that the stores can hold is in `after` as it was.
void expectSame(const QString& before, const QString& after, const QStringList& stores)
{
    const support::Finished compared =
        runReader(u"compare.py"_qs, QStringList{kTable, before, after, windowEnd()} + stores);
    EXPECT_EQ(compared.exitCode, 0) << QFileInfo(after).fileName().toStdString() << " differs from "
                                    << QFileInfo(before).fileName().toStdString() << ":\n"
                                    << compared.output.constData() << compared.errors.constData();
}

class Fidelity : public testing::TestWithParam<Trip>
{
};

TEST_P(Fidelity, EveryFieldThatTheStoresHoldArrivesAsItLeft)
{
    const Trip& trip = GetParam();
    const QString input = QDir(corpus()).filePath(QString::fromLatin1(trip.input));
    const QString output = support::scratchPath(u"trip"_qs);
    const support::Finished travelled =
        support::run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                     {QString::fromLatin1(trip.path), input, output});
    ASSERT_EQ(travelled.exitCode, 0)
        << travelled.output.constData() << travelled.errors.constData();
    const QStringList stores{QString::fromLatin1(trip.first), QString::fromLatin1(trip.middle)};
    const QStringList unread = trip.unread
                                   ? QStringList{u"--allow="_qs + QString::fromLatin1(trip.unread)}
                                   : QStringList();
    expectSame(input, itemFile(output, "middle", trip.middle, input), stores + unread);
    expectSame(input, itemFile(output, "last", trip.first, input), stores);
}

constexpr Trip kTrips[] = {
    {"phone-wincontacts-phone", "mapping.vcf", "Phone", "Windows Contacts"},
    {"phone-wincontacts-phone", "scripts.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "mapping.vcf", "Phone", "Address book"},
    {"phone-addressbook-phone", "scripts.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "scripts.vcf", "Phone", "Outlook"},
    {"phone-wincontacts-phone", "folds.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "folds.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "folds.vcf", "Phone", "Outlook"},
    {"phone-wincontacts-phone", "long.vcf", "Phone", "Windows Contacts"},
    {"phone-wincontacts-phone", "photo.vcf", "Phone", "Windows Contacts"},
    {"phone-outlook-phone", "photo.vcf", "Phone", "Outlook"},
    {"phone-addressbook-phone", "photo.vcf", "Phone", "Address book"},
    {"phone-organizer-phone", "photo.vcf", "Phone", "Organizer"},
    {"phone-notes-phone", "photo.vcf", "Phone", "Lotus Notes"},
    {"phone-addressbook-phone", "long.vcf", "Phone", "Address book"},
    {"wincalendar-phone-wincalendar", "described.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "zones.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "zones.ics", "Phone", "Windows Calendar"},
    {"phone-notes-phone", "scripts.vcf", "Phone", "Lotus Notes"},
    {"phone-notes-phone", "folds.vcf", "Phone", "Lotus Notes"},
    {"phone-notes-phone", "long.vcf", "Phone", "Lotus Notes"},
    {"wincalendar-phone-wincalendar", "recurrence.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "recurrence.ics", "Phone", "Windows Calendar"},
    {"phone-wincontacts-phone", "escapes.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "escapes.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "escapes.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "escapes.vcf", "Phone", "Lotus Notes"},
    {"phone-wincalendar-phone", "described.ics", "Phone", "Windows Calendar"},
    {"phone-notes-phone", "zones.ics", "Phone", "Lotus Notes"},
    {"phone-notes-phone", "described.ics", "Phone", "Lotus Notes"},
    {"phone-notes-phone", "recurrence.ics", "Phone", "Lotus Notes"},
    {"wincalendar-phone-wincalendar", "days.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "days.ics", "Phone", "Windows Calendar"},
    {"phone-notes-phone", "days.ics", "Phone", "Lotus Notes"},
    {"phone-wincontacts-phone", "nickname.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "nickname.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "nickname.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "nickname.vcf", "Phone", "Lotus Notes"},
    {"phone-wincontacts-phone", "kinds.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "kinds.vcf", "Phone", "Address book"},
    {"phone-notes-phone", "kinds.vcf", "Phone", "Lotus Notes"},
    {"phone-outlook-phone", "mapping.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "mapping.vcf", "Phone", "Lotus Notes"},
    {"phone-wincontacts-phone", "rows.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "rows.vcf", "Phone", "Address book"},
    {"phone-notes-phone", "rows.vcf", "Phone", "Lotus Notes"},
    // Outlook keeps a video number in a user field.
    {"phone-outlook-phone", "rows.vcf", "Phone", "Outlook", "TEL;VIDEO"},
    {"phone-organizer-phone", "mapping.vcf", "Phone", "Organizer"},
    {"phone-organizer-phone", "rows.vcf", "Phone", "Organizer"},
    {"phone-organizer-phone", "nickname.vcf", "Phone", "Organizer"},
    {"phone-wincontacts-phone", "numbers.vcf", "Phone", "Windows Contacts"},
    {"phone-outlook-phone", "numbers.vcf", "Phone", "Outlook"},
    {"phone-notes-phone", "numbers.vcf", "Phone", "Lotus Notes"},
    {"phone-organizer-phone", "numbers.vcf", "Phone", "Organizer"},
    {"phone-outlook-phone", "sip.vcf", "Phone", "Outlook", "X-SIP;POC"},
    {"wincalendar-phone-wincalendar", "times.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "fifth.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "places.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "firsts.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "todos.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "phone.vcs", "Phone", "Windows Calendar"},
    {"phone-notes-phone", "times.ics", "Phone", "Lotus Notes"},
    {"phone-outlook-phone", "described.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "zones.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "recurrence.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "days.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "times.ics", "Phone", "Outlook"},
    {"phone-outlook-phone", "phone.vcs", "Phone", "Outlook"},
    {"phone-organizer-phone", "zones.ics", "Phone", "Organizer"},
    {"phone-organizer-phone", "times.ics", "Phone", "Organizer"},
    {"phone-notes-phone", "phone.vcs", "Phone", "Lotus Notes"},
    {"phone-outlook-phone", "addresses.vcf", "Phone", "Outlook"},
    {"phone-outlook-phone", "journals.ics", "Phone", "Outlook"},
    {"wincalendar-phone-wincalendar", "scripts.ics", "Windows Calendar", "Phone"},
    {"wincalendar-phone-wincalendar", "changes.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "changes.ics", "Phone", "Windows Calendar"},
    {"phone-wincalendar-phone", "scripts.ics", "Phone", "Windows Calendar"},
    {"phone-outlook-phone", "scripts.ics", "Phone", "Outlook"},
    {"phone-notes-phone", "scripts.ics", "Phone", "Lotus Notes"},
    {"phone-organizer-phone", "journals.ics", "Phone", "Organizer"},
    {"phone-notes-phone", "journals.ics", "Phone", "Lotus Notes"},
    {"phone-organizer-phone", "recurrence.ics", "Phone", "Organizer"},
    {"phone-organizer-phone", "described.ics", "Phone", "Organizer"},
    {"phone-organizer-phone", "days.ics", "Phone", "Organizer"},
    {"phone-organizer-phone", "phone.vcs", "Phone", "Organizer"},
    {"phone-wincontacts-phone", "softbreaks.vcf", "Phone", "Windows Contacts"},
    {"phone-addressbook-phone", "softbreaks.vcf", "Phone", "Address book"},
    {"phone-outlook-phone", "softbreaks.vcf", "Phone", "Outlook"},
    {"wincalendar-phone-wincalendar", "exceptions.ics", "Windows Calendar", "Phone"},
    {"phone-wincalendar-phone", "exceptions.ics", "Phone", "Windows Calendar"},
    {"phone-outlook-phone", "exceptions.ics", "Phone", "Outlook"},
};

INSTANTIATE_TEST_SUITE_P(Corpus, Fidelity, testing::ValuesIn(kTrips));

/// The same files through syncevolution's local sync between two file stores: what they carry
/// there whole, the formats can carry, and a difference of the suite's on them is its own. A
/// vCard 2.1 without FN gets one made from the name.
class AnotherSynchroniser : public testing::TestWithParam<const char*>
{
};

TEST_P(AnotherSynchroniser, CarriesEveryFieldOfTheFile)
{
    const QString input = QDir(corpus()).filePath(QString::fromLatin1(GetParam()));
    const QString output = support::scratchPath(u"carried-"_qs + QString::fromLatin1(GetParam()));
    const support::Finished carried = runReader(u"syncevolution.py"_qs, {input, output});
    ASSERT_EQ(carried.exitCode, 0) << carried.errors.constData();
    const support::Finished compared =
        runReader(u"compare.py"_qs, {kTable, input, output, u"--allow=FN"_qs});
    EXPECT_EQ(compared.exitCode, 0) << compared.output.constData() << compared.errors.constData();
}

INSTANTIATE_TEST_SUITE_P(Corpus, AnotherSynchroniser,
                         testing::Values("mapping.vcf", "nickname.vcf", "folds.vcf", "escapes.vcf",
                                         "scripts.vcf", "long.vcf", "photo.vcf", "softbreaks.vcf",
                                         "days.ics", "times.ics", "recurrence.ics",
                                         "exceptions.ics", "fifth.ics"));

/// The same files between the phone and syncevolution's SyncML server, over the air: a slow
/// sync takes the phone's items to the server's file store, a refresh from the server gives them
/// back to the phone, which empties its store for them, and a two-way sync after it carries
/// nothing.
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

class ThroughAServer : public testing::TestWithParam<ServerTrip>
{
protected:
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

    /// What `vphone sync` printed of a session in `mode` with the server.
    QString sync(const QString& mode) const
    {
        return QString::fromUtf8(
            m_phone.run(u"sync"_qs, {u"--server"_qs, m_server->url(), u"--mode"_qs, mode,
                                     u"--store"_qs, QString::fromLatin1(GetParam().store)}));
    }

    bool isContacts() const { return qstrcmp(GetParam().store, "contacts") == 0; }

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

    /// The server's items of the store as one file.
    QString serverItems() const
    {
        const QString file =
            support::scratchPath(isContacts() ? u"server.vcf"_qs : u"server.ics"_qs);
        const support::Finished collected =
            runReader(u"storefiles.py"_qs,
                      {m_server->storeFolder(QString::fromLatin1(GetParam().store)), file});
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

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    std::unique_ptr<SyncEvolutionServer> m_server;
};

TEST_P(ThroughAServer, EveryFieldThatBothHoldCrossesEachWayAndStaysPut)
{
    const ServerTrip& trip = GetParam();
    const QString input = QDir(corpus()).filePath(QString::fromLatin1(trip.input));
    importIntoPhone(input);
    QStringList stores{u"Phone"_qs, u"SyncEvolution server"_qs};
    if (trip.unread)
        stores.append(u"--allow="_qs + QString::fromLatin1(trip.unread));

    const QString slow = sync(u"slow"_qs);
    EXPECT_TRUE(slow.contains(u": slow, "_qs)) << slow.toStdString();
    expectSame(input, serverItems(), stores);

    const QString refresh = sync(u"refresh-from-server"_qs);
    EXPECT_TRUE(refresh.contains(u": refresh-from-server, 0 sent"_qs)) << refresh.toStdString();
    expectSame(input, phoneItems(), stores);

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

INSTANTIATE_TEST_SUITE_P(
    Corpus, ThroughAServer, testing::ValuesIn(kServerTrips),
    [](const testing::TestParamInfo<ServerTrip>& info) {
        return QString::fromLatin1(info.param.input).replace(u'.', u'_').toStdString();
    });

} // namespace
