#include "roundtrip.h"

#include "editleg.h"
#include "named.h"
#include "steps.h"
#include "synchronise.h"

#include "phonetransport.h"
#include "scriptedsheet.h"

#include "quenlo2/config/kavrelconfig.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace roundtrip {
namespace {

/// The phones that a round trip takes: one that synchronises over OMA DS, through the sync
/// control server's phone data application, and one that the PC synchronises without SyncML,
/// through the phone engine, whose direction page offers no replacing of the phone's content.
struct TripPhone
{
    const char16_t* model;
    bool direct;
    bool replacesContent;
};
constexpr TripPhone kPhones[] = {
    {u"KV-500", false, true},
    {u"KV-40", true, false},
};

const TripPhone* findPhone(const QString& model)
{
    return findNamed(std::span<const TripPhone>(kPhones), model, &TripPhone::model);
}

/// The largest item, in bytes, that the phones take over the air: a phone that keeps photos of some
/// hundred kilobytes. The PC takes from a phone no larger item than the phone itself takes, so a
/// phone left at 64 KB, the virtual phone's own setting, keeps a larger card and the run names it.
const QString kLargestItem = u"1048576"_qs;

constexpr RoundTripPath kPaths[] = {
    {u"phone-wincontacts-phone", Store::Phone, Store::WindowsContacts},
    {u"phone-wincalendar-phone", Store::Phone, Store::WindowsCalendar},
    {u"wincalendar-phone-wincalendar", Store::WindowsCalendar, Store::Phone},
    {u"phone-addressbook-phone", Store::Phone, Store::AddressBook},
    {u"phone-outlook-phone", Store::Phone, Store::Outlook},
    {u"phone-notes-phone", Store::Phone, Store::Notes},
    {u"phone-organizer-phone", Store::Phone, Store::Organizer},
    {u"wincontacts-phone-wincontacts", Store::WindowsContacts, Store::Phone},
    {u"addressbook-phone-addressbook", Store::AddressBook, Store::Phone},
    {u"outlook-phone-outlook", Store::Outlook, Store::Phone},
    {u"notes-phone-notes", Store::Notes, Store::Phone},
    {u"organizer-phone-organizer", Store::Organizer, Store::Phone},
};

} // namespace

Content contentOf(const QString& input)
{
    return input.endsWith(u".vcf"_qs, Qt::CaseInsensitive) ? Content::Contacts : Content::Calendar;
}

/// The phone's stores that hold the content, as its sync agent names them: a calendar's journal
/// entries are the phone's notes.
QStringList phoneStoresOf(Content content)
{
    if (content == Content::Contacts)
        return {u"Contacts"_qs};
    return {u"Calendar"_qs, u"Notes"_qs};
}

/// The phone takes items of up to `kLargestItem` bytes and says so to the PC.
void takeLargeItems(const PhoneLink& link)
{
    link.m_phone.set({u"syncml"_qs, u"max-object-size"_qs, kLargestItem});
}

void writeReport(const QString& outputFolder, int run, const RunReport& report)
{
    support::writeFile(QDir(outputFolder).filePath(u"result%1.txt"_qs.arg(run)),
                       report.text.toUtf8());
    // An event outside the window stays where it was: the first run says where the window lies.
    if (run == 1 && !report.calendarWindow.isEmpty())
        std::fputs(qPrintable(report.calendarWindow), stdout);
    EXPECT_TRUE(report.succeeded) << "run " << run << " failed:\n" << report.text.toStdString();
}

void exportPhone(const PhoneLink& link, Content content, const QString& file)
{
    QByteArray items;
    for (const QString& store : phoneStoresOf(content))
        items += link.m_phone.run(u"export"_qs, {store});
    support::writeFile(file, items);
}

void dumpStore(const PcStore& store, const QString& file)
{
    const QString failure = store.dump(file);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

bool importIntoPhone(const PhoneLink& link, const QString& input)
{
    return link.m_phone.importFiles({input});
}

namespace {

/// What the summary or the name of an item that the user makes on one side begins with.
constexpr char kStray[] = "Stray";

/// An item that the user makes on the phone: a card, or an event two days ahead, inside the
/// calendar window of a new partnership.
void addStrayToPhone(const PhoneLink& link, Content content)
{
    if (content == Content::Contacts) {
        link.m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Stray;Phone\r\n"
                                           "TEL;CELL:+15550100\r\nEND:VCARD\r\n");
        return;
    }
    const QByteArray day = QDate::currentDate().addDays(2).toString(u"yyyyMMdd"_qs).toLatin1();
    link.m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                       "SUMMARY:Stray on the phone\r\nDTSTART:"
                                           + day + "T090000Z\r\nDTEND:" + day
                                           + "T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

/// What an item that the user changed on one side holds afterwards.
constexpr char kEdited[] = "Edited";

/// The user changes the first of the phone's items of the content: a card's name, an entry's
/// summary.
void editOnPhone(const PhoneLink& link, Content content)
{
    const bool contacts = content == Content::Contacts;
    const QJsonArray items = link.m_phone.dump(contacts ? u"contacts"_qs : u"calendar"_qs);
    ASSERT_FALSE(items.isEmpty()) << "the phone holds nothing to change";
    const QString uid = items.first().toObject().value(u"uid"_qs).toString();
    const QByteArray day = QDate::currentDate().addDays(3).toString(u"yyyyMMdd"_qs).toLatin1();
    const QByteArray item =
        contacts ? QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Edited;Phone\r\nEND:VCARD\r\n")
                 : "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Edited on the "
                   "phone\r\nDTSTART:"
                       + day + "T090000Z\r\nDTEND:" + day
                       + "T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QString file = support::writeFile(
        support::scratchPath(contacts ? u"edit/item.vcf"_qs : u"edit/item.vcs"_qs), item);
    link.m_phone.run(u"edit"_qs, {uid, file});
}

/// The user changes the summary of the first event or to-do of the calendar file on the PC.
void editCalendarFile(const QString& file)
{
    QByteArray calendar = support::readFile(file);
    const qsizetype event = calendar.indexOf("BEGIN:VEVENT");
    const qsizetype todo = calendar.indexOf("BEGIN:VTODO");
    const qsizetype first = event < 0 || (todo >= 0 && todo < event) ? todo : event;
    const qsizetype summary = first < 0 ? -1 : calendar.indexOf("\r\nSUMMARY:", first);
    ASSERT_GE(summary, 0) << "the calendar file has no entry with a summary";
    calendar.insert(summary + qsizetype(std::strlen("\r\nSUMMARY:")), "Edited on the PC: ");
    support::writeFile(file, calendar);
}

/// An event that the user adds to the calendar file on the PC, two days ahead.
void addStrayToCalendarFile(const QString& file)
{
    QByteArray calendar = support::readFile(file);
    const QByteArray day = QDate::currentDate().addDays(2).toString(u"yyyyMMdd"_qs).toLatin1();
    const qsizetype end = calendar.lastIndexOf("END:VCALENDAR");
    ASSERT_GE(end, 0) << "the calendar file has no end";
    calendar.insert(end, "BEGIN:VEVENT\r\nUID:stray-on-the-pc@kavrel.example\r\nDTSTAMP:" + day
                             + "T080000Z\r\nSUMMARY:Stray on the PC\r\nDTSTART:" + day
                             + "T110000Z\r\nDTEND:" + day + "T120000Z\r\nEND:VEVENT\r\n");
    support::writeFile(file, calendar);
}

/// What both sides hold before a run, to tell afterwards which of them the run wrote.
struct Sides
{
    QByteArray pc;
    QByteArray phone;
};

Sides readSides(const PhoneLink& link, const PcStore& store, Content content)
{
    const QString pc = support::scratchPath(u"sides/pc"_qs);
    const QString phone = support::scratchPath(u"sides/phone"_qs);
    dumpStore(store, pc);
    exportPhone(link, content, phone);
    return {support::readFile(pc), support::readFile(phone)};
}

/// A run in the mode left alone the side that the mode carries nothing to.
void expectUntouchedAgainstTheMode(const SyncMode& mode, const Sides& before, const Sides& after,
                                   int run)
{
    const std::string name = QString::fromUtf16(mode.name).toStdString();
    if (!mode.toPc) {
        EXPECT_EQ(after.pc, before.pc)
            << "run " << run << " in mode " << name << " wrote the PC store";
    }
    if (!mode.toPhone) {
        EXPECT_EQ(after.phone, before.phone)
            << "run " << run << " in mode " << name << " wrote the phone";
    }
}

/// Whether the phone's export holds any item.
bool holdsItems(const QByteArray& exported)
{
    return exported.contains("BEGIN:VCARD") || exported.contains("BEGIN:VEVENT")
           || exported.contains("BEGIN:VTODO") || exported.contains("BEGIN:VNOTE")
           || exported.contains("BEGIN:VJOURNAL");
}

/// The user sets a one-way partnership back to both ways: the item that the mode kept on its
/// side crosses in the next run, the fourth. A change that the user made there is no item of
/// its own: the one-way run took it as seen, and it stays as the user left it.
void expectCrossingBothWays(PhoneLink& link, const QString& settings, const PcStore& store,
                            Content content, const QString& outputFolder, const SyncMode& mode)
{
    const bool keptOnThePhone = !mode.toPc && !mode.replacesPhone;
    const bool keptOnThePc = !mode.toPhone && store.holdsCalendarFile();
    if (!keptOnThePhone && !keptOnThePc)
        return;
    ASSERT_TRUE(applySyncMode(twoWay(), settings));
    writeReport(outputFolder, 4, synchronise(link, settings));
    const Sides after = readSides(link, store, content);
    if (keptOnThePhone) {
        EXPECT_TRUE(after.pc.contains(kStray))
            << "the item that the user made on the phone did not reach the PC both ways";
        EXPECT_TRUE(after.phone.contains(kEdited))
            << "the change that the user made on the phone did not stay there";
    }
    if (keptOnThePc) {
        EXPECT_TRUE(after.phone.contains(kStray))
            << "the item that the user made on the PC did not reach the phone both ways";
        EXPECT_TRUE(after.pc.contains(kEdited))
            << "the change that the user made on the PC did not stay there";
    }
}

/// Nothing has changed since the last run: another run of the partnership writes neither the
/// phone nor the store, and its result and log go into the output folder as the third. Where the
/// mode carries nothing to one side, the user first makes an item on the other and changes
/// another there, which must stay there; where the PC's content replaces the phone's, the item
/// that the user made on the phone goes again, and the phone holds what it held before.
void expectQuietRun(PhoneLink& link, const QString& settings, const PcStore& store, Content content,
                    const QString& outputFolder, const SyncMode& mode)
{
    const Sides settled = readSides(link, store, content);
    if (!mode.toPc) {
        if (!mode.replacesPhone) {
            ASSERT_NO_FATAL_FAILURE(editOnPhone(link, content));
        }
        addStrayToPhone(link, content);
    }
    if (!mode.toPhone && store.holdsCalendarFile()) {
        ASSERT_NO_FATAL_FAILURE(editCalendarFile(store.calendarEntries()));
        ASSERT_NO_FATAL_FAILURE(addStrayToCalendarFile(store.calendarEntries()));
    }
    const Sides before = readSides(link, store, content);
    if (!mode.toPc) {
        EXPECT_TRUE(before.phone.contains(kStray)) << "the phone did not take the user's item";
    }
    writeReport(outputFolder, 3, synchronise(link, settings, mode.afresh));
    const Sides after = readSides(link, store, content);
    EXPECT_EQ(after.pc, before.pc) << "a run with nothing changed wrote the PC store";
    if (mode.replacesPhone) {
        EXPECT_EQ(after.phone, settled.phone)
            << "the PC's content did not replace what the user made on the phone";
    } else {
        EXPECT_EQ(after.phone, before.phone) << "a run with nothing changed wrote the phone";
    }
    expectCrossingBothWays(link, settings, store, content, outputFolder, mode);
}

} // namespace

std::unique_ptr<PhoneLink> newPhone(const TripOptions& options)
{
    auto link = std::make_unique<PhoneLink>(options.model);
    takeLargeItems(*link);
    return link;
}

namespace {

void phoneFirst(const RoundTripPath& path, const QString& input, const QString& outputFolder,
                const TripOptions& options)
{
    const SyncMode& mode = *options.mode;
    const Content content = contentOf(input);
    const PcStore middle(path.middle, content, 1);
    middle.makeEmpty();
    {
        const std::unique_ptr<PhoneLink> first = newPhone(options);
        ASSERT_TRUE(importIntoPhone(*first, input)) << "the trip stops where the phone refused";
        ASSERT_TRUE(first->connectPhone());
        QString settings;
        writeReport(outputFolder, 1,
                    synchroniseWith(*first, middle, settings, mode.toPc ? mode : twoWay()));
    }
    dumpStore(middle,
              QDir(outputFolder).filePath(itemFileName(u"middle"_qs, path.middle, content)));

    const std::unique_ptr<PhoneLink> second = newPhone(options);
    // A phone whose content the PC's replaces holds an item of its own, which must go.
    if (mode.replacesPhone)
        addStrayToPhone(*second, content);
    ASSERT_TRUE(second->connectPhone());
    const Sides before = readSides(*second, middle, content);
    if (mode.replacesPhone) {
        EXPECT_TRUE(before.phone.contains(kStray)) << "the phone did not take the user's item";
    }
    QString settings;
    writeReport(outputFolder, 2, synchroniseWith(*second, middle, settings, mode));
    exportPhone(*second, content,
                QDir(outputFolder).filePath(itemFileName(u"last"_qs, Store::Phone, content)));
    expectUntouchedAgainstTheMode(mode, before, readSides(*second, middle, content), 2);
    expectQuietRun(*second, settings, middle, content, outputFolder, mode);
}

void pcFirst(const RoundTripPath& path, const QString& input, const QString& outputFolder,
             const TripOptions& options)
{
    const SyncMode& mode = *options.mode;
    const Content content = contentOf(input);
    const PcStore first(path.first, content, 1);
    ASSERT_TRUE(first.fill(input)) << "the first store cannot take this file";
    const QString filled =
        QDir(outputFolder).filePath(itemFileName(u"filled"_qs, path.first, content));
    dumpStore(first, filled);
    expectFilledAsGiven(input, filled, path.first);
    const std::unique_ptr<PhoneLink> link = newPhone(options);
    if (mode.replacesPhone) {
        addStrayToPhone(*link, content);
        EXPECT_TRUE(readSides(*link, first, content).phone.contains(kStray))
            << "the phone did not take the user's item";
    }
    ASSERT_TRUE(link->connectPhone());
    QString settings;
    writeReport(outputFolder, 1,
                synchroniseWith(*link, first, settings, mode.toPhone ? mode : twoWay()));
    exportPhone(*link, content,
                QDir(outputFolder).filePath(itemFileName(u"middle"_qs, Store::Phone, content)));

    // The phone is set up anew with an empty store of the first one's kind.
    const PcStore last(path.first, content, 2);
    last.makeEmpty();
    const Sides before = readSides(*link, last, content);
    writeReport(outputFolder, 2, synchroniseWith(*link, last, settings, mode));
    dumpStore(last, QDir(outputFolder).filePath(itemFileName(u"last"_qs, path.first, content)));
    const Sides after = readSides(*link, last, content);
    expectUntouchedAgainstTheMode(mode, before, after, 2);
    // The empty store's content replaced the phone's.
    if (mode.replacesPhone) {
        EXPECT_FALSE(holdsItems(after.phone)) << "the phone kept items that the PC does not hold";
    }
    expectQuietRun(*link, settings, last, content, outputFolder, mode);
}

} // namespace

QString partnershipWith(PhoneLink& link, const PcStore& store)
{
    std::int32_t error = 0;
    const QString folder = quenlo2::CKavrelConfig::DataFolderFor(link.m_phone.serial(), error);
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
    ScriptedPages pages;
    store.choose(pages);
    return MakePartnership(link.m_phone.serial(), link.m_model, pages,
                           synchronisesDirectly(link.m_model) ? quenlo2::kKindProprietary
                                                              : quenlo2::kKindOmaDs);
}

RunReport synchroniseWith(PhoneLink& link, const PcStore& store, QString& settings,
                          const SyncMode& mode)
{
    settings = partnershipWith(link, store);
    if (settings.isEmpty())
        return {false, u"the wizard made no partnership\n"_qs};
    if (!applySyncMode(mode, settings))
        return {false, u"the partnership's direction could not be set\n"_qs};
    return synchronise(link, settings, mode.afresh);
}

bool synchronisesDirectly(const QString& model)
{
    const TripPhone* phone = findPhone(model);
    return phone && phone->direct;
}

bool offersMode(const QString& model, const SyncMode& mode)
{
    const TripPhone* phone = findPhone(model);
    return phone && (!mode.replacesPhone || phone->replacesContent);
}

QStringList tripModels()
{
    QStringList models;
    for (const TripPhone& phone : kPhones)
        models << QString::fromUtf16(phone.model);
    return models;
}

std::span<const RoundTripPath> paths()
{
    return kPaths;
}

const RoundTripPath* findPath(const QString& name)
{
    return findNamed(paths(), name);
}

void travel(const RoundTripPath& path, const QString& input, const QString& outputFolder,
            const TripOptions& options)
{
    ASSERT_TRUE(QDir().mkpath(outputFolder));
    if (options.editMiddle)
        editInTheMiddle(path, input, outputFolder, options);
    else if (path.first == Store::Phone)
        phoneFirst(path, input, outputFolder, options);
    else
        pcFirst(path, input, outputFolder, options);
}

} // namespace roundtrip
