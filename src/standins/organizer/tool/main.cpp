// vorganizer: makes Organizer files, fills them, dumps them as JSON and adds a record to a
// section as the user makes one in Organizer: RECORD holds its fields as a dump gives them, and
// the file gives it an id of its own.
//
//     vorganizer create FILE [--password TEXT]
//     vorganizer seed FILE [--addresses N] [--appointments N]
//     vorganizer dump FILE
//     vorganizer add FILE SECTION RECORD
//     vorganizer lock|full|damage|clear FILE
//     vorganizer slow FILE MILLISECONDS

#include "organizer/store/orgfile.h"

#include "faults/store/storefaults.h"
#include "usage/usage.h"

#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace orgstore;
using namespace organizer;

/// Organizer 6 remembers the file it opened last here.
const QString kSettingsKey = u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings"_qs;

// The text ends with the lines the shared fault commands supply for themselves, so they need no
// copy here. The result serves as the exit code; asked is true only where the user requested help.
int usage(bool asked = false)
{
    return standinusage::printUsage(
        QString::fromUtf8("usage: vorganizer create FILE [--password TEXT]\n"
                          "       vorganizer seed FILE [--addresses N] [--appointments N]\n"
                          "       vorganizer dump FILE\n"
                          "       vorganizer add FILE SECTION RECORD\n")
            + standinfaults::faultCommandUsage(u"vorganizer"_qs, u"FILE"_qs),
        asked);
}

int fail(const QString& message)
{
    QTextStream(stderr) << "vorganizer: " << message << '\n';
    return 1;
}

// Takes the argument right after the first one equal to name, so in "seed FILE --addresses 5" the
// option --addresses gives "5". An option that is absent or stands last gives an empty string,
// which create passes on as the password and which toInt in main turns into 0.
QString option(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

// Keeps the time to the minute and sets the last two members to 0. The values fill OrgDate by
// position, so their order must match its declaration, and the casts are needed because braces
// refuse a narrowing conversion.
OrgDate dateOf(const QDateTime& time)
{
    return {std::uint16_t(time.date().year()),
            std::uint8_t(time.date().month()),
            std::uint8_t(time.date().day()),
            std::uint8_t(time.time().hour()),
            std::uint8_t(time.time().minute()),
            0,
            0};
}

// The id comes from the file, so the record belongs in that same file. Number 7 gives Given7,
// Family7 and the phone number +4930000007, its counter padded to six digits.
OrgRecord seededAddress(OrgFile& file, int number)
{
    OrgRecord record;
    record.id = file.newId();
    record.fields[7] = {kTextField, textBytes(u"Given%1"_qs.arg(number))};
    record.fields[8] = {kTextField, textBytes(u"Family%1"_qs.arg(number))};
    record.fields[99] = {kTextField, textBytes(u"+4930%1"_qs.arg(number, 6, 10, QChar(u'0')))};
    record.fields[20] = {kTextField, textBytes(u"person%1@example.org"_qs.arg(number))};
    record.fields[1] = {kNumberField, numberBytes(0)};
    return record;
}

// Spreads the meetings over 300 days from today and over the starting hours 8 to 17, each an hour
// long. Number 25 lies 25 days ahead, from 13:00 to 14:00; number 300 falls on today at 8:00
// again.
OrgRecord seededAppointment(OrgFile& file, int number)
{
    const QDateTime start(QDate::currentDate().addDays(number % 300), QTime(8 + number % 10, 0));
    OrgRecord record;
    record.id = file.newId();
    record.fields[6] = {kDateField, dateBytes(dateOf(start))};
    record.fields[7] = {kDateField, dateBytes(dateOf(start.addSecs(3600)))};
    // A single arg fills both places, as in "Meeting 25 [Room 25]".
    record.fields[8] = {kTextField, textBytes(u"Meeting %1 [Room %1]"_qs.arg(number))};
    record.fields[1] = {kNumberField, numberBytes(0)};
    record.fields[3] = {kNumberField, numberBytes(0)};
    record.fields[15] = {kNumberField, numberBytes(0)};
    return record;
}

// Gives the first section of that type, or null when there is none. The file keeps ownership, so
// the pointer must not outlive it.
OrgSection* sectionOfType(OrgFile& file, std::int32_t type)
{
    for (const auto& section : file.sections()) {
        if (section->type() == type)
            return section.get();
    }
    return nullptr;
}

// Refuses a path that exists, so a file already there is never replaced.
int create(const QString& path, const QString& password)
{
    if (QFileInfo::exists(path))
        return fail(u"%1 exists already"_qs.arg(path));
    const std::unique_ptr<OrgFile> file = OrgFile::create(path, password);
    if (!file->save())
        return fail(u"%1 cannot be written"_qs.arg(path));
    // Comes after the save, so a failed write leaves the setting as it was. The path is made
    // absolute because a reader of the setting may run in another directory.
    platform::Registry::user().setString(kSettingsKey, u"File1"_qs,
                                         QFileInfo(path).absoluteFilePath());
    return 0;
}

// The reason for a failure is dropped: callers see only null and report it with one message.
std::unique_ptr<OrgFile> openFile(const QString& path)
{
    OpenFailure failure = OpenFailure::Missing;
    return OrgFile::open(path, &failure);
}

int seed(const QString& path, int addresses, int appointments)
{
    const std::unique_ptr<OrgFile> file = openFile(path);
    if (!file)
        return fail(u"%1 is not an Organizer file"_qs.arg(path));
    OrgSection* addressSection = sectionOfType(*file, kAddressSection);
    OrgSection* calendar = sectionOfType(*file, kAppointmentSection);
    // Both sections are checked before the first record is made, and only those with something to
    // add. A count of 0 or less needs no section, and its loop below does not run.
    if ((addresses > 0 && !addressSection) || (appointments > 0 && !calendar))
        return fail(u"%1 lacks a section to fill"_qs.arg(path));
    for (int number = 1; number <= addresses; ++number)
        addressSection->put(seededAddress(*file, number));
    for (int number = 1; number <= appointments; ++number)
        calendar->put(seededAppointment(*file, number));
    return file->save() ? 0 : fail(u"%1 cannot be written"_qs.arg(path));
}

int dump(const QString& path)
{
    const std::unique_ptr<OrgFile> file = openFile(path);
    if (!file)
        return fail(u"%1 is not an Organizer file"_qs.arg(path));
    const QByteArray text = QJsonDocument(file->toJson(false)).toJson(QJsonDocument::Indented);
    // Writes the UTF-8 bytes by their count, with no text stream in between to encode them again.
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    return 0;
}

int add(const QString& path, const QString& sectionName, const QString& recordPath)
{
    const std::unique_ptr<OrgFile> file = openFile(path);
    if (!file)
        return fail(u"%1 is not an Organizer file"_qs.arg(path));
    OrgSection* section = nullptr;
    for (const auto& candidate : file->sections()) {
        // The search runs on after a match, so of several sections with the same name the last one
        // is used.
        if (candidate->name() == sectionName)
            section = candidate.get();
    }
    QFile given(recordPath);
    // Without a section the record is not opened at all; both cases share one message.
    if (!section || !given.open(QIODevice::ReadOnly))
        return fail(u"no section %1, or no record at %2"_qs.arg(sectionName, recordPath));
    // Text that is not a JSON object gives an empty one here, so only the id set below would reach
    // recordFromJson.
    QJsonObject fields = QJsonDocument::fromJson(given.readAll()).object();
    // An id to read the record by, which the file's own replaces.
    fields[u"id"_qs] = QJsonArray{1, 1};
    OrgRecord record;
    if (!recordFromJson(fields, section->type(), record))
        return fail(u"the fields of %1 do not read"_qs.arg(recordPath));
    // Set after the reading, which fills the record with the id given above, and only once the
    // fields have read, so a refused record takes no id from the file.
    record.id = file->newId();
    section->put(std::move(record));
    return file->save() ? 0 : fail(u"%1 cannot be written"_qs.arg(path));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    // Comes before the count of arguments, so that a request for help works without a file.
    if (standinusage::asksForHelp(arguments))
        return usage(true);
    if (arguments.size() < 2)
        return usage();
    const QString& command = arguments[0];
    const QString& path = arguments[1];
    if (command == u"create"_qs)
        return create(path, option(arguments, u"--password"_qs));
    if (command == u"seed"_qs)
        return seed(path, option(arguments, u"--addresses"_qs).toInt(),
                    option(arguments, u"--appointments"_qs).toInt());
    if (command == u"dump"_qs)
        return dump(path);
    // With any other number of arguments, add falls through to the fault commands and, if they do
    // not take it, to the usage text.
    if (command == u"add"_qs && arguments.size() == 4)
        return add(path, arguments[2], arguments[3]);
    // An empty result means that the command is not one of the fault commands; otherwise it holds
    // the exit code, which may be 0.
    if (const auto exitCode =
            standinfaults::runFaultCommand(u"vorganizer"_qs, command, path, arguments.mid(2)))
        return *exitCode;
    return usage();
}
