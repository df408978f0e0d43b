#include "roundtrip.h"

#include "synchronise.h"

#include "phonetransport.h"
#include "scriptedsheet.h"

#include "quenlo2/config/kavrelconfig.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <gtest/gtest.h>

namespace roundtrip {
namespace {

/// A phone that synchronises over OMA DS, and so through the sync control server's phone data
/// application.
const QString kModel = u"KV-500"_qs;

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
};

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

/// The phone's items of the content, as it sends them, into the output folder.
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

/// The phone takes the file as its user's import would: a calendar as a .vcs file.
void importIntoPhone(const PhoneLink& link, const QString& input)
{
    QString file = input;
    if (input.endsWith(u".ics"_qs, Qt::CaseInsensitive)) {
        file = support::scratchPath(QFileInfo(input).completeBaseName() + u".vcs"_qs);
        QFile::remove(file);
        QFile::copy(input, file);
    }
    link.m_phone.importFiles({file});
}

/// Nothing has changed since the last run: another run of the partnership writes neither the
/// phone nor the store, and its result and log go into the output folder as the third.
void expectQuietRun(PhoneLink& link, const QString& settings, const PcStore& store, Content content,
                    const QString& outputFolder)
{
    const QString pcBefore = support::scratchPath(u"quiet/pc-before"_qs);
    const QString pcAfter = support::scratchPath(u"quiet/pc-after"_qs);
    const QString phoneBefore = support::scratchPath(u"quiet/phone-before"_qs);
    const QString phoneAfter = support::scratchPath(u"quiet/phone-after"_qs);
    dumpStore(store, pcBefore);
    exportPhone(link, content, phoneBefore);
    writeReport(outputFolder, 3, synchronise(link, settings));
    dumpStore(store, pcAfter);
    exportPhone(link, content, phoneAfter);
    EXPECT_EQ(support::readFile(pcAfter), support::readFile(pcBefore))
        << "a run with nothing changed wrote the PC store";
    EXPECT_EQ(support::readFile(phoneAfter), support::readFile(phoneBefore))
        << "a run with nothing changed wrote the phone";
}

void phoneFirst(const RoundTripPath& path, const QString& input, const QString& outputFolder)
{
    const Content content = contentOf(input);
    const PcStore middle(path.middle, content, 1);
    middle.makeEmpty();
    {
        PhoneLink first(kModel);
        takeLargeItems(first);
        importIntoPhone(first, input);
        ASSERT_TRUE(first.connectPhone());
        QString settings;
        writeReport(outputFolder, 1, synchroniseWith(first, middle, settings));
    }
    dumpStore(middle,
              QDir(outputFolder).filePath(itemFileName(u"middle"_qs, path.middle, content)));

    PhoneLink second(kModel);
    takeLargeItems(second);
    ASSERT_TRUE(second.connectPhone());
    QString settings;
    writeReport(outputFolder, 2, synchroniseWith(second, middle, settings));
    exportPhone(second, content,
                QDir(outputFolder).filePath(itemFileName(u"last"_qs, Store::Phone, content)));
    expectQuietRun(second, settings, middle, content, outputFolder);
}

void pcFirst(const RoundTripPath& path, const QString& input, const QString& outputFolder)
{
    const Content content = contentOf(input);
    const PcStore first(path.first, content, 1);
    ASSERT_TRUE(first.fill(input)) << "the first store cannot take this file";
    PhoneLink link(kModel);
    takeLargeItems(link);
    ASSERT_TRUE(link.connectPhone());
    QString settings;
    writeReport(outputFolder, 1, synchroniseWith(link, first, settings));
    exportPhone(link, content,
                QDir(outputFolder).filePath(itemFileName(u"middle"_qs, Store::Phone, content)));

    // The phone is set up anew with an empty store of the first one's kind.
    const PcStore last(path.first, content, 2);
    last.makeEmpty();
    writeReport(outputFolder, 2, synchroniseWith(link, last, settings));
    dumpStore(last, QDir(outputFolder).filePath(itemFileName(u"last"_qs, path.first, content)));
    expectQuietRun(link, settings, last, content, outputFolder);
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
    return MakePartnership(link.m_phone.serial(), kModel, pages);
}

RunReport synchroniseWith(PhoneLink& link, const PcStore& store, QString& settings)
{
    settings = partnershipWith(link, store);
    if (settings.isEmpty())
        return {false, u"the wizard made no partnership\n"_qs};
    return synchronise(link, settings);
}

std::span<const RoundTripPath> paths()
{
    return kPaths;
}

const RoundTripPath* findPath(const QString& name)
{
    for (const RoundTripPath& path : kPaths) {
        if (name == QString::fromUtf16(path.name))
            return &path;
    }
    return nullptr;
}

void travel(const RoundTripPath& path, const QString& input, const QString& outputFolder)
{
    ASSERT_TRUE(QDir().mkpath(outputFolder));
    if (path.first == Store::Phone)
        phoneFirst(path, input, outputFolder);
    else
        pcFirst(path, input, outputFolder);
}

} // namespace roundtrip
