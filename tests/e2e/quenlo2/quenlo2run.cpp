// Quenlo2 as a user meets it, in a process of its own on a screen with a notification area: a
// whole run of contacts and calendar from the tray, checked by the stores' own dump tools and by
// independent readers, and a second run that changes nothing; the window named after the phone, the
// closing notice, the tray icon's clicks and menu, a run killed halfway, Stop for a phone that has
// stopped answering, a meeting that a basic phone cannot keep whole, a phone that is not there, and
// the one instance that further starts show, end or leave in the tray.

#include "scriptedsheet.h"

#include "phone/api/contacts.h"
#include "phone/api/phoneservers.h"
#include "platform/automation/automation.h"
#include "platform/componentfactory.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/storage/compoundfile.h"
#include "support/calendarfile.h"
#include "support/files.h"
#include "support/permissions.h"
#include "support/phone/phoneedits.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncapi/synchu.h"
#include "syncmodel/setup/synchsetup.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using support::calendarSummaries;
using support::pressKeys;
using support::waitUntil;

const QString kClass = u"Quenlo2"_qs;
const QString kNoPhoneTitle = u"Quenlo2 - No phone connected"_qs;
const QString kNoticeTitle = u"Quenlo2 keeps running"_qs;
const QString kSettingsKey = u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs;

/// The visible windows whose title matches the pattern.
QStringList windowsMatching(const QString& pattern)
{
    return support::searchWindows({"--name", pattern});
}

/// The visible windows of the program: the tray icon, the main window, menus and dialogs.
QStringList windowsOfClass(const QString& windowClass)
{
    return support::searchWindows({"--class", windowClass});
}

class Quenlo2Run : public testing::Test
{
protected:
    ~Quenlo2Run() override
    {
        for (const std::unique_ptr<QProcess>& started : m_started) {
            started->kill();
            started->waitForFinished();
        }
    }

    void SetUp() override { ASSERT_TRUE(m_tray.isRunning()) << "trayer did not start"; }

    void TearDown() override
    {
        if (HasFailure())
            support::saveScreen(u"e2e-quenlo2"_qs);
    }

    /// Starts the program as a click, the autostart entry or a script does.
    QProcess& launch(const QStringList& arguments = {})
    {
        auto& started = *m_started.emplace_back(std::make_unique<QProcess>());
        started.start(platform::findProgram(u"Quenlo2"_qs), arguments);
        EXPECT_TRUE(started.waitForStarted());
        return started;
    }

    [[nodiscard]] static bool ends(QProcess& program)
    {
        return waitUntil([&] {
                   program.waitForFinished(0);
                   return program.state() == QProcess::NotRunning;
               })
               && program.exitStatus() == QProcess::NormalExit;
    }

    /// Ends the running program through a second start, as a script does, and waits until every
    /// copy started has exited: a window that has gone does not yet mean that its program has let
    /// go of the partnership's files.
    [[nodiscard]] bool endTheProgram()
    {
        if (!ends(launch({u"/CloseOther"_qs})))
            return false;
        return std::ranges::all_of(
            m_started, [](const std::unique_ptr<QProcess>& started) { return ends(*started); });
    }

    /// The main window, once its title names a phone: connected, or none.
    static QString waitForMainWindow(const QString& pattern = u"^Quenlo2 - "_qs)
    {
        QString found;
        const bool shown = waitUntil([&] {
            const QStringList windows = windowsMatching(pattern);
            found = windows.isEmpty() ? QString() : windows.front();
            return !found.isEmpty();
        });
        return shown ? found : QString();
    }

    static bool noWindowComes(const QString& pattern, std::chrono::milliseconds during)
    {
        return !waitUntil([&] { return !windowsMatching(pattern).isEmpty(); }, during);
    }

    /// What a test's later steps need of a first run over contacts.
    struct FirstRun
    {
        QString settings;
        QString log;
        QString folder;
        QString window;
    };

    void runFirstSyncOfContacts(support::VirtualPhone& phone, int pcContacts, FirstRun& run);
    void synchroniseTheCalendar(const support::VirtualPhone& phone, const QString& subject,
                                const QString& log, QString& window);
    static void synchroniseAgain(const FirstRun& run);
    void expectAnUnreadableCalendarToFailTheRunNamingIt(const QString& model, std::int16_t kind,
                                                        const QString& shot);
    void stopWhileConnecting(const std::function<void(const QString& window)>& stop);

    support::TrayBar m_tray;
    std::vector<std::unique_ptr<QProcess>> m_started;
};

/// The phone's partnership with the Windows 7 contacts, or with the Windows Vista contacts and
/// calendar file, as the wizard makes it: its settings file, empty when none was made.
QString makePartnership(const support::VirtualPhone& phone, const QString& calendarFile = {},
                        const std::function<void(ScriptedPages&)>& adjust = {})
{
    ScriptedPages pages;
    pages.calendarFile = calendarFile;
    pages.contactMaps = true;
    if (adjust)
        adjust(pages);
    return MakePartnership(phone.serial(), u"KV-500"_qs, pages);
}

/// The contacts of the desktop's Contacts folder, as its own dump tool reads them.
QJsonArray desktopContacts()
{
    const support::Finished dump = support::run(
        u"vcontacts"_qs, {u"dump"_qs, platform::knownFolder(platform::Folder::Contacts)});
    return QJsonDocument::fromJson(dump.output).array();
}

/// The names of the desktop's contacts, sorted.
QStringList desktopNames()
{
    QStringList names;
    for (const QJsonValue& contact : desktopContacts())
        names << contact.toObject()
                     .value(u"values"_qs)
                     .toObject()
                     .value(u"NameCollection/Name[1]/FormattedName"_qs)
                     .toString();
    names.sort();
    return names;
}

/// The formatted names of the desktop's contact files as Python's own XML library reads them,
/// sorted: a reader that shares no code with the engine or the dump tool.
QStringList desktopNamesAsXml()
{
    const support::Finished read = support::runPython(
        u"import sys, glob, os, xml.etree.ElementTree as ET\n"
        "ns = {'c': 'http://schemas.kavrel.com/2026/contact'}\n"
        "names = []\n"
        "for file in glob.glob(os.path.join(sys.argv[1], '**', '*.contact'), recursive=True):\n"
        "    name = ET.parse(file).getroot().find('c:NameCollection/c:Name/c:FormattedName', ns)\n"
        "    names.append(name.text if name is not None else '')\n"
        "print('\\n'.join(sorted(names)))\n"_qs,
        {platform::knownFolder(platform::Folder::Contacts)});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    QStringList names = QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

/// The names of the phone's contacts, sorted.
QStringList phoneNames(const support::VirtualPhone& phone)
{
    QStringList names;
    for (const QJsonValue& contact : phone.dump(u"contacts"_qs))
        names << contact.toObject().value(u"name"_qs).toString();
    names.sort();
    return names;
}

/// The subjects of the phone's calendar entries, sorted.
QStringList phoneSubjects(const support::VirtualPhone& phone)
{
    QStringList subjects;
    for (const QJsonValue& entry : phone.dump(u"calendar"_qs))
        subjects << entry.toObject().value(u"subject"_qs).toString();
    subjects.sort();
    return subjects;
}

/// A calendar of Windows Calendar's kind with a few events, written by python3-icalendar.
void writeCalendar(const QString& file, const QStringList& summaries)
{
    const support::Finished written = support::runPython(
        u"import sys, icalendar, datetime\n"
        "calendar = icalendar.Calendar()\n"
        "calendar.add('prodid', '-//Microsoft Corporation//Windows Calendar 1.0//EN')\n"
        "calendar.add('version', '2.0')\n"
        "start = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)\n"
        "for day, summary in enumerate(sys.argv[2:]):\n"
        "    event = icalendar.Event()\n"
        "    event.add('uid', 'pc-%d@example.org' % day)\n"
        "    event.add('summary', summary)\n"
        "    event.add('dtstamp', start)\n"
        "    event.add('dtstart', start + datetime.timedelta(days=day, hours=1))\n"
        "    event.add('dtend', start + datetime.timedelta(days=day, hours=2))\n"
        "    calendar.add_component(event)\n"
        "open(sys.argv[1], 'wb').write(calendar.to_ical())\n"_qs,
        QStringList{file} + summaries);
    ASSERT_EQ(written.exitCode, 0) << written.errors.constData();
}

/// The streams of the partnership's settings file, as python3-olefile reads the compound file.
QStringList settingsStreams(const QString& file)
{
    const support::Finished read = support::runPython(
        u"import sys, olefile\n"
        "with olefile.OleFileIO(sys.argv[1]) as settings:\n"
        "    print('\\n'.join('/'.join(path) for path in settings.listdir()))\n"_qs,
        {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
}

/// Every file of a folder with its last change, so that a run that changes nothing can be told.
std::map<QString, QDateTime> filesOf(const QString& folder)
{
    std::map<QString, QDateTime> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        files[file.fileName()] = file.lastModified();
    return files;
}

/// One contact with numbers of several kinds, two addresses, a birthday, e-mail and web addresses
/// of each kind and a nickname, written by python3-vobject (which types its properties as TYPE=
/// lists).
QByteArray typedCard()
{
    const support::Finished written = support::runPython(
        u"import sys, vobject\n"
        "card = vobject.vCard()\n"
        "card.add('n').value = vobject.vcard.Name(family='Lindqvist', given='Ada')\n"
        "card.add('fn').value = 'Ada Lindqvist'\n"
        "for types, number in [(['CELL'], '+46701234567'), (['WORK'], '+4681234567'),\n"
        "                      (['HOME'], '+4687654321'), (['WORK', 'FAX'], '+4681111111')]:\n"
        "    tel = card.add('tel')\n"
        "    tel.value = number\n"
        "    tel.type_paramlist = types\n"
        "for kind, street, city, code in [('HOME', 'Storgatan 1', 'Uppsala', '75310'),\n"
        "                                 ('WORK', 'Kungsgatan 9', 'Stockholm', '11143')]:\n"
        "    adr = card.add('adr')\n"
        "    adr.value = vobject.vcard.Address(street=street, city=city, code=code,\n"
        "                                      country='Sweden')\n"
        "    adr.type_param = kind\n"
        "card.add('bday').value = '1980-01-02'\n"
        "email = card.add('email')\n"
        "email.value = 'ada@example.org'\n"
        "email.type_param = 'INTERNET'\n"
        "for kind, address in [('WORK', 'ada@work.example'), ('HOME', 'ada@home.example')]:\n"
        "    typed = card.add('email')\n"
        "    typed.value = address\n"
        "    typed.type_param = kind\n"
        "card.add('url').value = 'https://ada.example/'\n"
        "work = card.add('url')\n"
        "work.value = 'https://ada.work.example/'\n"
        "work.type_param = 'WORK'\n"
        "card.add('nickname').value = 'Addie'\n"
        "sys.stdout.write(card.serialize())\n"_qs);
    EXPECT_EQ(written.exitCode, 0) << written.errors.constData();
    return written.output;
}

/// Gives a desktop contact file a home number and a home address, written by Python's own XML
/// library as another program would.
void addHomeFields(const QString& file)
{
    const support::Finished written = support::runPython(
        u"import sys, xml.etree.ElementTree as ET\n"
        "ns = 'http://schemas.kavrel.com/2026/contact'\n"
        "ET.register_namespace('c', ns)\n"
        "tree = ET.parse(sys.argv[1])\n"
        "def element(parent, name, text=None):\n"
        "    made = ET.SubElement(parent, '{%s}%s' % (ns, name))\n"
        "    made.text = text\n"
        "    return made\n"
        "def labelled(collection, item, labels):\n"
        "    parent = tree.getroot().find('{%s}%s' % (ns, collection))\n"
        "    if parent is None:\n"
        "        parent = element(tree.getroot(), collection)\n"
        "    made = element(parent, item)\n"
        "    names = element(made, 'LabelCollection')\n"
        "    for label in labels:\n"
        "        element(names, 'Label', label)\n"
        "    return made\n"
        "element(labelled('PhoneNumberCollection', 'PhoneNumber', ['Personal', 'Voice']),\n"
        "        'Number', '+4930765432')\n"
        "address = labelled('PhysicalAddressCollection', 'PhysicalAddress', ['Personal'])\n"
        "for name, text in [('Street', 'Lindenweg 4'), ('Locality', 'Berlin'),\n"
        "                   ('PostalCode', '10115'), ('Country', 'Germany')]:\n"
        "    element(address, name, text)\n"
        "tree.write(sys.argv[1], encoding='UTF-8', xml_declaration=True)\n"_qs,
        {file});
    EXPECT_EQ(written.exitCode, 0) << written.errors.constData();
}

/// Gives a desktop contact file a nickname and e-mail and web addresses of each kind.
void addKindsOfAddresses(const QString& file)
{
    const support::Finished written = support::runPython(
        u"import sys, xml.etree.ElementTree as ET\n"
        "ns = 'http://schemas.kavrel.com/2026/contact'\n"
        "ET.register_namespace('c', ns)\n"
        "tree = ET.parse(sys.argv[1])\n"
        "root = tree.getroot()\n"
        "def element(parent, name, text=None):\n"
        "    made = ET.SubElement(parent, '{%s}%s' % (ns, name))\n"
        "    made.text = text\n"
        "    return made\n"
        "def collection(name):\n"
        "    found = root.find('{%s}%s' % (ns, name))\n"
        "    return found if found is not None else element(root, name)\n"
        "def labelled(parent, item, labels):\n"
        "    made = element(parent, item)\n"
        "    if labels:\n"
        "        names = element(made, 'LabelCollection')\n"
        "        for label in labels:\n"
        "            element(names, 'Label', label)\n"
        "    return made\n"
        "element(root.find('{%s}NameCollection/{%s}Name' % (ns, ns)), 'NickName', 'Gee')\n"
        "emails = collection('EmailAddressCollection')\n"
        "for labels, address in [(['Business'], 'given1@work.example'),\n"
        "                        (['Personal'], 'given1@home.example')]:\n"
        "    element(labelled(emails, 'EmailAddress', labels), 'Address', address)\n"
        "urls = collection('UrlCollection')\n"
        "for labels, url in [([], 'https://given1.example/'),\n"
        "                    (['Business'], 'https://given1.work.example/')]:\n"
        "    element(labelled(urls, 'Url', labels), 'Value', url)\n"
        "tree.write(sys.argv[1], encoding='UTF-8', xml_declaration=True)\n"_qs,
        {file});
    EXPECT_EQ(written.exitCode, 0) << written.errors.constData();
}

/// The desktop contact of that formatted name, as its dump tool gives it.
QJsonObject desktopContact(const QString& name)
{
    for (const QJsonValue& contact : desktopContacts()) {
        const QJsonObject object = contact.toObject();
        if (object.value(u"values"_qs)
                .toObject()
                .value(u"NameCollection/Name[1]/FormattedName"_qs)
                .toString()
            == name)
            return object;
    }
    return {};
}

/// Each value of a desktop contact as "its labels: value", the element's place left out, sorted:
/// "Cellular: +4670", "Personal: Storgatan 1", ": Ada".
QStringList desktopFields(const QJsonObject& contact)
{
    const QJsonObject labels = contact.value(u"labels"_qs).toObject();
    const QJsonObject values = contact.value(u"values"_qs).toObject();
    QStringList fields;
    for (auto value = values.begin(); value != values.end(); ++value) {
        const QString element = value.key().section(u'/', 0, 1);
        QStringList names;
        for (const QJsonValue& label : labels.value(element).toArray())
            names << label.toString();
        names.sort();
        fields << names.join(u',') + u": "_qs + value->toString();
    }
    fields.sort();
    return fields;
}

/// The contacts of the current identity's address book, as its own dump tool reads them.
QJsonArray addressBookContacts()
{
    const support::Finished dump = support::run(u"vwab"_qs, {u"dump"_qs, u"--identity"_qs});
    EXPECT_EQ(dump.exitCode, 0) << dump.errors.constData();
    return QJsonDocument::fromJson(dump.output).array();
}

/// The properties of the address book's contact of that display name.
QJsonObject addressBookContact(const QString& name)
{
    for (const QJsonValue& contact : addressBookContacts()) {
        if (contact.toObject().value(u"3001001F"_qs).toString() == name)
            return contact.toObject();
    }
    return {};
}

/// Gives the address book's contact of that display name a home number and a home address,
/// written into its file by Python's own JSON library as another program would.
void addAddressBookHomeFields(const QString& name)
{
    const QString folder = platform::knownFolder(platform::Folder::LocalAppData)
                           + u"/Address Book/Identities/Main Identity"_qs;
    const support::Finished written = support::runPython(
        u"import sys, os, json\n"
        "for file in os.listdir(sys.argv[1]):\n"
        "    path = os.path.join(sys.argv[1], file)\n"
        "    entry = json.load(open(path, encoding='utf-8'))\n"
        "    if entry['properties'].get('3001001F') != sys.argv[2]:\n"
        "        continue\n"
        "    entry['properties'].update({'3A09001F': '+4930765432', '3A5D001F': 'Lindenweg 4',\n"
        "                                '3A59001F': 'Berlin', '3A5B001F': '10115',\n"
        "                                '3A5A001F': 'Germany'})\n"
        "    json.dump(entry, open(path, 'w', encoding='utf-8'))\n"
        "    print(file)\n"_qs,
        {folder, name});
    EXPECT_EQ(written.exitCode, 0) << written.errors.constData();
    EXPECT_FALSE(written.output.trimmed().isEmpty()) << "no contact named " << name.toStdString();
}

/// The phone's contact of that name as "sub-type: value" of each text field, sorted.
QStringList phoneTypedFields(const support::VirtualPhone& phone, const QString& name)
{
    QStringList fields;
    for (const QJsonValue& contact : phone.dump(u"contacts"_qs)) {
        if (contact.toObject().value(u"name"_qs).toString() != name)
            continue;
        for (const QJsonValue& field : contact.toObject().value(u"fields"_qs).toArray()) {
            const QJsonObject object = field.toObject();
            if (object.value(u"value"_qs).isString())
                fields << u"%1: %2"_qs.arg(object.value(u"subType"_qs).toInt())
                              .arg(object.value(u"value"_qs).toString());
        }
    }
    fields.sort();
    return fields;
}

/// The field values of the phone's contact of that name, sorted; an address is its parts
/// joined with "|".
QStringList phoneFields(const support::VirtualPhone& phone, const QString& name)
{
    QStringList fields;
    for (const QJsonValue& contact : phone.dump(u"contacts"_qs)) {
        if (contact.toObject().value(u"name"_qs).toString() != name)
            continue;
        for (const QJsonValue& field : contact.toObject().value(u"fields"_qs).toArray()) {
            const QJsonValue value = field.toObject().value(u"value"_qs);
            if (!value.isObject()) {
                fields << value.toString();
                continue;
            }
            const QJsonObject parts = value.toObject();
            fields << QStringList{parts.value(u"street"_qs).toString(),
                                  parts.value(u"city"_qs).toString(),
                                  parts.value(u"postalCode"_qs).toString(),
                                  parts.value(u"country"_qs).toString()}
                          .join(u'|');
        }
    }
    fields.sort();
    return fields;
}

/// Double-clicks the tray icon every three seconds until the run has written its log, then waits
/// until `arrived` holds; the first clicks may come before the phone has connected.
bool synchroniseFromTheTray(const QString& icon, const QString& log,
                            const std::function<bool()>& arrived)
{
    QElapsedTimer sinceClick;
    return waitUntil(
        [&] {
            if (QFileInfo::exists(log) && arrived())
                return true;
            if (!QFileInfo::exists(log) && (!sinceClick.isValid() || sinceClick.elapsed() > 3000)) {
                sinceClick.start();
                EXPECT_TRUE(support::TrayBar::click(icon, 1, 2));
            }
            return false;
        },
        std::chrono::seconds(120));
}

/// A phone of two contacts in partnership with the Windows contacts, which hold `pcContacts` of
/// their own, once Quenlo2's first run over them has written both sides and the run's log and its
/// window shows how the run ended.
void Quenlo2Run::runFirstSyncOfContacts(support::VirtualPhone& phone, int pcContacts, FirstRun& run)
{
    phone.select();
    phone.seed(2);
    run.settings = makePartnership(phone);
    ASSERT_FALSE(run.settings.isEmpty());
    run.log = run.settings + u".lml"_qs;
    run.folder = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(run.folder));
    const QStringList seed = {u"seed"_qs, run.folder, QString::number(pcContacts)};
    ASSERT_EQ(support::run(u"vcontacts"_qs, seed).exitCode, 0);

    launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_TRUE(pressKeys(run.window, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return desktopContacts().size() == 2 + pcContacts; },
                          std::chrono::seconds(60)));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(run.log); }, std::chrono::seconds(60)));
    ASSERT_TRUE(support::waitUntilPainted(run.window)) << "the window shows the run's end";
}

/// Starts the program and synchronises from its `window` until the phone's calendar holds the
/// one `subject` and the run has written its `log`.
void Quenlo2Run::synchroniseTheCalendar(const support::VirtualPhone& phone, const QString& subject,
                                        const QString& log, QString& window)
{
    launch();
    window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return phoneSubjects(phone) == QStringList{subject}; },
                          std::chrono::seconds(60)));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(log); }, std::chrono::seconds(60)));
}

/// Presses Synchronise once more and waits until the run has written its log anew and the
/// window shows how it ended.
void Quenlo2Run::synchroniseAgain(const FirstRun& run)
{
    const QDateTime logged = QFileInfo(run.log).lastModified();
    ASSERT_TRUE(pressKeys(run.window, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(run.log).lastModified() > logged; },
                          std::chrono::seconds(60)));
    ASSERT_TRUE(support::waitUntilPainted(run.window)) << "the window shows the run's end";
}

} // namespace

TEST_F(Quenlo2Run, ARunKilledAtARandomMomentIsFollowedByARunThatEndsWithEqualStores)
{
    // Large enough that a kill within the first seconds falls into the first run's transfers,
    // which take about two seconds.
    constexpr int kEachSide = 300;
    constexpr int kEvents = 12;
    constexpr int kLatestKillMilliseconds = 2000;
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(kEachSide, 0, kEvents);
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    QStringList pcEvents;
    for (int n = 0; n < kEvents; ++n)
        pcEvents << u"PC event %1"_qs.arg(n);
    writeCalendar(calendar, pcEvents);
    ASSERT_FALSE(makePartnership(phone, calendar).isEmpty());
    const QString folder = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(
        support::run(u"vcontacts"_qs, {u"seed"_qs, folder, QString::number(kEachSide)}).exitCode,
        0);
    QStringList everyone = phoneNames(phone) + desktopNames();
    everyone.sort();
    ASSERT_EQ(everyone.size(), 2 * kEachSide);
    QStringList entries = phoneSubjects(phone) + calendarSummaries(calendar);
    entries.sort();
    ASSERT_GT(entries.size(), kEvents);

    const quint32 seed = QRandomGenerator::global()->generate();
    std::printf("random seed %u\n", seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    // Each start is killed at a random moment, while it starts, connects or synchronises.
    for (int kill = 0; kill < 3; ++kill) {
        QProcess& program = launch({u"/NoDialog"_qs});
        const QString icon = support::TrayBar::waitForIcon(kClass);
        ASSERT_FALSE(icon.isEmpty());
        QElapsedTimer sinceStart;
        sinceStart.start();
        const qint64 killAt = random.bounded(50, kLatestKillMilliseconds);
        // The moment of the kill is the point of the test: until then a double click now and
        // then starts a run as soon as the phone has connected.
        while (sinceStart.elapsed() < killAt) {
            EXPECT_TRUE(support::TrayBar::click(icon, 1, 2));
            const qint64 left = killAt - sinceStart.elapsed();
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::clamp<qint64>(left, 0, 300)));
        }
        program.kill();
        ASSERT_TRUE(program.waitForFinished());
        std::printf("Quenlo2 killed after %lld ms: the desktop holds %d contacts and %d events, "
                    "the phone %d and %d\n",
                    killAt, int(desktopNames().size()), int(calendarSummaries(calendar).size()),
                    int(phoneNames(phone).size()), int(phoneSubjects(phone).size()));
    }

    // The next start synchronises both sides to the same contacts and entries, each once.
    launch({u"/NoDialog"_qs});
    const QString icon = support::TrayBar::waitForIcon(kClass);
    ASSERT_FALSE(icon.isEmpty());
    QElapsedTimer sinceClick;
    const bool equal = waitUntil(
        [&] {
            if (desktopNames() == everyone && phoneNames(phone) == everyone
                && calendarSummaries(calendar) == entries && phoneSubjects(phone) == entries)
                return true;
            if (!sinceClick.isValid() || sinceClick.elapsed() > 5000) {
                sinceClick.start();
                EXPECT_TRUE(support::TrayBar::click(icon, 1, 2));
            }
            return false;
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(equal) << "desktop " << desktopNames().join(u", "_qs).toStdString() << "\nphone "
                       << phoneNames(phone).join(u", "_qs).toStdString() << "\ncalendar "
                       << calendarSummaries(calendar).join(u", "_qs).toStdString()
                       << "\nphone's calendar "
                       << phoneSubjects(phone).join(u", "_qs).toStdString();
}

TEST_F(Quenlo2Run, AWholeRunOfContactsAndCalendarLeavesBothSidesAlikeAndASecondChangesNothing)
{
    constexpr int kContacts = 40;
    constexpr int kEvents = 12;
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(kContacts, 0, kEvents);
    const QString contacts = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(contacts));
    ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, contacts, u"25"_qs}).exitCode, 0);
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    writeCalendar(calendar, {u"Dentist"_qs, u"Team lunch"_qs, u"Recital"_qs});
    const QString settings = makePartnership(phone, calendar);
    ASSERT_FALSE(settings.isEmpty());

    QStringList everyone = phoneNames(phone) + desktopNames();
    everyone.sort();
    QStringList entries = phoneSubjects(phone) + calendarSummaries(calendar);
    entries.sort();
    ASSERT_GE(entries.size(), 3 + 3);

    launch({u"/NoDialog"_qs});
    const QString icon = support::TrayBar::waitForIcon(kClass);
    ASSERT_FALSE(icon.isEmpty());
    const QString log = settings + u".lml"_qs;
    const bool alike = synchroniseFromTheTray(icon, log, [&] {
        return desktopNames() == everyone && phoneNames(phone) == everyone
               && calendarSummaries(calendar) == entries && phoneSubjects(phone) == entries;
    });
    support::saveScreen(u"e2e-quenlo2-whole-run"_qs);
    ASSERT_TRUE(alike) << "desktop " << desktopNames().join(u", "_qs).toStdString() << "\nphone "
                       << phoneNames(phone).join(u", "_qs).toStdString() << "\ncalendar "
                       << calendarSummaries(calendar).join(u", "_qs).toStdString()
                       << "\nphone's calendar "
                       << phoneSubjects(phone).join(u", "_qs).toStdString();
    EXPECT_EQ(desktopNamesAsXml(), everyone);
    EXPECT_TRUE(settingsStreams(settings).contains(u"Setup/EncodedSetup"_qs));
    const QString logText =
        QString::fromUtf8(support::run(u"kavrel-logml"_qs, {u"xml"_qs, log}).output);
    EXPECT_TRUE(logText.contains(u"Dentist"_qs)) << "the log names what came from the computer";

    // Nothing changed since: a second run writes neither store.
    const std::map<QString, QDateTime> contactFiles = filesOf(contacts);
    const QByteArray calendarBytes = support::readFile(calendar);
    const QJsonArray phoneContacts = phone.dump(u"contacts"_qs);
    const QJsonArray phoneCalendar = phone.dump(u"calendar"_qs);
    const QDateTime logged = QFileInfo(log).lastModified();
    ASSERT_TRUE(support::TrayBar::click(icon, 1, 2));
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(log).lastModified() > logged; }, std::chrono::seconds(60)))
        << "the second run wrote no log";
    EXPECT_EQ(filesOf(contacts), contactFiles);
    EXPECT_EQ(support::readFile(calendar), calendarBytes);
    EXPECT_EQ(phone.dump(u"contacts"_qs), phoneContacts);
    EXPECT_EQ(phone.dump(u"calendar"_qs), phoneCalendar);
}

TEST_F(Quenlo2Run, EveryFieldOfAContactCrossesBothWaysAndASecondRunChangesNothing)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.importData(u"vcf"_qs, typedCard());
    const QStringList onThePhone = phoneFields(phone, u"Ada Lindqvist"_qs);
    ASSERT_EQ(onThePhone.size(), 15) << onThePhone.join(u", "_qs).toStdString();
    const QString contacts = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(contacts));
    ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, contacts, u"2"_qs}).exitCode, 0);
    addHomeFields(contacts + u"/Given1 Family1.contact"_qs);
    addKindsOfAddresses(contacts + u"/Given1 Family1.contact"_qs);
    const QStringList fromTheDesktop = desktopFields(desktopContact(u"Given1 Family1"_qs));
    ASSERT_TRUE(fromTheDesktop.contains(u"Personal: Lindenweg 4"_qs))
        << fromTheDesktop.join(u", "_qs).toStdString();
    const QString settings = makePartnership(phone);
    ASSERT_FALSE(settings.isEmpty());

    launch({u"/NoDialog"_qs});
    const QString icon = support::TrayBar::waitForIcon(kClass);
    ASSERT_FALSE(icon.isEmpty());
    const QString log = settings + u".lml"_qs;
    const bool ran = synchroniseFromTheTray(icon, log, [&] {
        return !desktopContact(u"Ada Lindqvist"_qs).isEmpty()
               && !phoneFields(phone, u"Given1 Family1"_qs).isEmpty();
    });
    ASSERT_TRUE(ran);

    // Phone to desktop: each number under its kind, both addresses, the birthday, the e-mail.
    const QStringList arrived = desktopFields(desktopContact(u"Ada Lindqvist"_qs));
    for (const QString& field :
         {u"Cellular: +46701234567"_qs, u"Business,Voice: +4681234567"_qs,
          u"Personal,Voice: +4687654321"_qs, u"Business,Fax: +4681111111"_qs,
          u"Business: Kungsgatan 9"_qs, u"Business: Stockholm"_qs, u"Business: 11143"_qs,
          u"Business: Sweden"_qs, u"Personal: Storgatan 1"_qs, u"Personal: Uppsala"_qs,
          u"Personal: 75310"_qs, u"Personal: Sweden"_qs, u": ada@example.org"_qs,
          u"Business: ada@work.example"_qs, u"Personal: ada@home.example"_qs,
          u": https://ada.example/"_qs, u"Business: https://ada.work.example/"_qs, u": Addie"_qs,
          u"wab:Birthday: 1980-01-02T00:00:00"_qs})
        EXPECT_TRUE(arrived.contains(field))
            << field.toStdString() << " is not among " << arrived.join(u", "_qs).toStdString();
    // Desktop to phone: the numbers, the e-mail address and the home address of a desktop
    // contact.
    const QStringList sent = phoneFields(phone, u"Given1 Family1"_qs);
    for (const QString& field : fromTheDesktop) {
        const QString value = field.section(u": "_qs, 1);
        if (value.startsWith(u'+') || value.contains(u'@')) {
            EXPECT_TRUE(sent.contains(value))
                << value.toStdString() << " is not among " << sent.join(u", "_qs).toStdString();
        }
    }
    EXPECT_TRUE(sent.contains(u"Lindenweg 4|Berlin|10115|Germany"_qs))
        << sent.join(u", "_qs).toStdString();
    // Each e-mail and web address under its kind.
    const QStringList typed = phoneTypedFields(phone, u"Given1 Family1"_qs);
    using namespace phone::field;
    for (const auto& [subType, value] : {std::pair{kGeneralEmail, u"person1@example.org"},
                                         {kBusinessEmail, u"given1@work.example"},
                                         {kHomeEmail, u"given1@home.example"},
                                         {kGeneralWebAddress, u"https://given1.example/"},
                                         {kBusinessWebAddress, u"https://given1.work.example/"}}) {
        const QString field = u"%1: %2"_qs.arg(subType).arg(QString::fromUtf16(value));
        EXPECT_TRUE(typed.contains(field))
            << field.toStdString() << " is not among " << typed.join(u", "_qs).toStdString();
    }
    EXPECT_EQ(phoneFields(phone, u"Ada Lindqvist"_qs), onThePhone) << "the phone keeps its own";

    // Nothing changed since: a second run writes neither store.
    const std::map<QString, QDateTime> contactFiles = filesOf(contacts);
    const QJsonArray phoneContacts = phone.dump(u"contacts"_qs);
    const QDateTime logged = QFileInfo(log).lastModified();
    ASSERT_TRUE(support::TrayBar::click(icon, 1, 2));
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(log).lastModified() > logged; }, std::chrono::seconds(60)))
        << "the second run wrote no log";
    EXPECT_EQ(filesOf(contacts), contactFiles);
    EXPECT_EQ(phone.dump(u"contacts"_qs), phoneContacts);
}

TEST_F(Quenlo2Run, HomeNumbersAndAddressesCrossBetweenThePhoneAndTheAddressBookBothWays)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.importData(u"vcf"_qs, typedCard());
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"2"_qs, u"--identity"_qs}).exitCode, 0);
    addAddressBookHomeFields(u"Given1 Family1"_qs);
    const QString settings =
        makePartnership(phone, {}, [](ScriptedPages& pages) { pages.addressBook = true; });
    ASSERT_FALSE(settings.isEmpty());

    launch({u"/NoDialog"_qs});
    const QString icon = support::TrayBar::waitForIcon(kClass);
    ASSERT_FALSE(icon.isEmpty());
    const QString log = settings + u".lml"_qs;
    const bool ran = synchroniseFromTheTray(icon, log, [&] {
        return !addressBookContact(u"Ada Lindqvist"_qs).isEmpty()
               && !phoneFields(phone, u"Given1 Family1"_qs).isEmpty();
    });
    ASSERT_TRUE(ran);

    // Phone to address book: the home number and the home address beside the work ones.
    const QJsonObject arrived = addressBookContact(u"Ada Lindqvist"_qs);
    const std::pair<const char16_t*, const char16_t*> fromThePhone[] = {
        {u"3A09001F", u"+4687654321"}, {u"3A5D001F", u"Storgatan 1"}, {u"3A59001F", u"Uppsala"},
        {u"3A5B001F", u"75310"},       {u"3A5A001F", u"Sweden"},      {u"3A08001F", u"+4681234567"},
        {u"3A29001F", u"Kungsgatan 9"}};
    for (const auto& [tag, value] : fromThePhone)
        EXPECT_EQ(arrived.value(QString::fromUtf16(tag)).toString(), QString::fromUtf16(value))
            << QJsonDocument(arrived).toJson().constData();
    // Address book to phone: the home number and the home address of the seeded contact.
    const QStringList sent = phoneFields(phone, u"Given1 Family1"_qs);
    for (const QString& field : {u"+4930765432"_qs, u"Lindenweg 4|Berlin|10115|Germany"_qs})
        EXPECT_TRUE(sent.contains(field)) << sent.join(u", "_qs).toStdString();

    // Nothing changed since: a second run writes neither store.
    const QJsonArray bookContacts = addressBookContacts();
    const QJsonArray phoneContacts = phone.dump(u"contacts"_qs);
    const QDateTime logged = QFileInfo(log).lastModified();
    ASSERT_TRUE(support::TrayBar::click(icon, 1, 2));
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(log).lastModified() > logged; }, std::chrono::seconds(60)))
        << "the second run wrote no log";
    EXPECT_EQ(addressBookContacts(), bookContacts);
    EXPECT_EQ(phone.dump(u"contacts"_qs), phoneContacts);
}

TEST_F(Quenlo2Run, StopEndsTheRunOfAPhoneThatHasStoppedAnsweringAndNeitherStoreChanges)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(3);
    const QString settings = makePartnership(phone);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;
    const QString folder = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, folder, u"2"_qs}).exitCode, 0);
    const QJsonArray desktop = desktopContacts();
    const QJsonArray onPhone = phone.dump(u"contacts"_qs);
    // The phone keeps its link but answers no package.
    phone.fault({u"hang"_qs, u"--function"_qs, u"SARVSAGetPackage"_qs});

    QProcess& quenlo2 = launch();
    const QString window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    // Nothing comes from the phone to wait for: a while later the run is still waiting.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    support::saveScreen(u"e2e-quenlo2-silent-phone"_qs);
    EXPECT_FALSE(QFileInfo::exists(log)) << "the run waits for the phone";

    // Return started the run; the focus is now on Stop.
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(log); }, std::chrono::seconds(30)))
        << "Stop did not end the run";
    phone.clearFaults();
    EXPECT_EQ(desktopContacts(), desktop);
    EXPECT_EQ(phone.dump(u"contacts"_qs), onPhone);
    EXPECT_EQ(quenlo2.state(), QProcess::Running);
    support::saveScreen(u"e2e-quenlo2-stopped"_qs);

    // The focus is back on Synchronise: Return runs the partnership again, which now ends with
    // every contact on both sides.
    const QDateTime logged = QFileInfo(log).lastModified();
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    EXPECT_TRUE(waitUntil([&] { return desktopContacts().size() == 5; }, std::chrono::seconds(60)))
        << "Return did not synchronise";
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(log).lastModified() > logged; }));
    EXPECT_EQ(phone.dump(u"contacts"_qs).size(), 5);
    support::saveScreen(u"e2e-quenlo2-after-stop-run"_qs);
}

/// A run that cannot get past its connect, because the phone keeps its link but answers no call
/// at all, is ended by `stop`; once the phone answers again, its late open among the first, the
/// next run is the only one to write either store.
void Quenlo2Run::stopWhileConnecting(const std::function<void(const QString& window)>& stop)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(3);
    const QString settings = makePartnership(phone);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;
    const QString folder = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, folder, u"2"_qs}).exitCode, 0);
    const QJsonArray desktop = desktopContacts();
    const QJsonArray onPhone = phone.dump(u"contacts"_qs);

    QProcess& quenlo2 = launch();
    const QString window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(window.isEmpty());
    phone.fault({u"hang"_qs});
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    support::saveScreen(u"e2e-quenlo2-connecting"_qs);
    EXPECT_FALSE(QFileInfo::exists(log)) << "the run waits for the phone";

    const auto stopped = std::chrono::steady_clock::now();
    stop(window);
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(log); }, std::chrono::seconds(10)))
        << "the run was not stopped";
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(5));
    EXPECT_EQ(quenlo2.state(), QProcess::Running);
    support::saveScreen(u"e2e-quenlo2-stopped-connecting"_qs);

    phone.clearFaults();
    EXPECT_EQ(desktopContacts(), desktop);
    EXPECT_EQ(phone.dump(u"contacts"_qs), onPhone);
    const QDateTime logged = QFileInfo(log).lastModified();
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    EXPECT_TRUE(waitUntil([&] { return desktopContacts().size() == 5; }, std::chrono::seconds(60)))
        << "Return did not synchronise";
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(log).lastModified() > logged; }));
    EXPECT_EQ(phone.dump(u"contacts"_qs).size(), 5);
    support::saveScreen(u"e2e-quenlo2-after-stopped-connect"_qs);
}

TEST_F(Quenlo2Run, StopEndsARunStillConnectingToAPhoneThatAnswersNothingAndTheNextRunIsWhole)
{
    // Return started the run; the focus is now on Stop.
    stopWhileConnecting(
        [this](const QString& window) { ASSERT_TRUE(pressKeys(window, {u"Return"_qs})); });
}

TEST_F(Quenlo2Run, CloseOtherStopsARunStillConnectingToAPhoneThatAnswersNothing)
{
    // During a run, the first instance stops the run and stays.
    stopWhileConnecting([this](const QString&) { EXPECT_TRUE(ends(launch({u"/CloseOther"_qs}))); });
}

TEST_F(Quenlo2Run, AContactLargerThanThePcTakesStaysOnThePhoneAndTheRunNamesIt)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(2);
    // A photo of 900 KB that no compression shrinks, which no message of the PC's 1 MB holds
    // whole: its pieces announce more than the 64 KB that the PC takes.
    QByteArray photo = QByteArray::fromHex("ffd8ffe000104a464946");
    while (photo.size() < 900 * 1024)
        photo.append(char(QRandomGenerator::global()->generate()));
    phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Picture;Paula\r\n"
                                "PHOTO;ENCODING=BASE64;TYPE=JPEG:"
                                    + photo.toBase64() + "\r\nEND:VCARD\r\n");
    const QString settings = makePartnership(phone);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;
    ASSERT_TRUE(QDir().mkpath(platform::knownFolder(platform::Folder::Contacts)));

    launch();
    const QString window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(log); }, std::chrono::seconds(60)));
    support::saveScreen(u"e2e-quenlo2-left-on-phone"_qs);
    EXPECT_EQ(desktopContacts().size(), 2) << "the photo card stays on the phone";
    EXPECT_EQ(phone.dump(u"contacts"_qs).size(), 3);
    const QString logText =
        QString::fromUtf8(support::run(u"kavrel-logml"_qs, {u"xml"_qs, log}).output);
    EXPECT_TRUE(logText.contains(u"Records left on the phone"_qs)) << logText.toStdString();
}

/// Writes a Windows Calendar file of one series at 10:00 UTC with python3-icalendar: `pickDay`
/// moves `day` on from the first of the calendar window to the series' first, and `finish` gives
/// the `event` its rule and whatever else, with `start` at hand.
support::Finished writeSeriesCalendar(const QString& path, const QString& summary,
                                      const QString& pickDay, const QString& finish)
{
    return support::runPython(
        u"import sys, icalendar, datetime, calendar as months\n"
        "day = datetime.date.today() - datetime.timedelta(days=6)\n"_qs
            + pickDay
            + u"start = datetime.datetime.combine(day, datetime.time(10), datetime.timezone.utc)\n"
              "calendar = icalendar.Calendar()\n"
              "calendar.add('prodid', '-//Microsoft Corporation//Windows Calendar 1.0//EN')\n"
              "calendar.add('version', '2.0')\n"
              "event = icalendar.Event()\n"
              "event.add('uid', sys.argv[2].lower().replace(' ', '-') + '@example.org')\n"
              "event.add('summary', sys.argv[2])\n"
              "event.add('dtstamp', start)\n"
              "event.add('dtstart', start)\n"
              "event.add('dtend', start + datetime.timedelta(hours=1))\n"_qs
            + finish
            + u"calendar.add_component(event)\n"
              "open(sys.argv[1], 'wb').write(calendar.to_ical())\n"_qs,
        {path, summary});
}

/// Writes a Windows Calendar file of one to-do with python3-icalendar: `finish` gives the `todo`
/// its dates and whatever else, with `sys.argv[3:]` as the `arguments`.
support::Finished writeToDoCalendar(const QString& path, const QString& summary,
                                    const QString& finish, const QStringList& arguments = {})
{
    return support::runPython(
        u"import sys, icalendar, datetime\n"
        "calendar = icalendar.Calendar()\n"
        "calendar.add('prodid', '-//Microsoft Corporation//Windows Calendar 1.0//EN')\n"
        "calendar.add('version', '2.0')\n"
        "todo = icalendar.Todo()\n"
        "todo.add('uid', sys.argv[2].lower().replace(' ', '-') + '@example.org')\n"
        "todo.add('summary', sys.argv[2])\n"
        "todo.add('dtstamp', datetime.datetime.now(datetime.timezone.utc))\n"_qs
            + finish
            + u"calendar.add_component(todo)\n"
              "open(sys.argv[1], 'wb').write(calendar.to_ical())\n"_qs,
        QStringList{path, summary} + arguments);
}

/// The basic phone's partnership with the Windows Vista calendar file, as the wizard makes it:
/// its settings file, empty when none was made.
QString makeBasicPartnership(const support::VirtualPhone& phone, const QString& calendarFile)
{
    ScriptedPages pages;
    pages.calendarFile = calendarFile;
    return MakePartnership(phone.serial(), u"KV-40"_qs, pages, quenlo2::kKindProprietary);
}

/// The text of a run's log, as its own reader gives it.
QString logTextOf(const QString& log)
{
    return QString::fromUtf8(support::run(u"kavrel-logml"_qs, {u"xml"_qs, log}).output);
}

TEST_F(Quenlo2Run, ACalendarSeriesOnTheFifthWeekReachesThePhoneAsItsFirstDayAndTheRunNamesIt)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    // The first day from six days back that is the fifth of its weekday in its month, up to
    // seven weeks ahead where a February of 28 days has none: the user lets the calendar window
    // reach two months ahead, so that the series' first day lies in it.
    const support::Finished written = writeSeriesCalendar(
        calendar, u"Fifth week"_qs,
        u"while day.day < 29:\n"
        "    day += datetime.timedelta(days=1)\n"_qs,
        u"code = ('MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU')[day.weekday()]\n"
        "event.add('rrule', {'FREQ': 'MONTHLY', 'BYDAY': '5' + code, 'COUNT': 4})\n"_qs);
    ASSERT_EQ(written.exitCode, 0) << written.errors.constData();
    const QByteArray calendarBytes = support::readFile(calendar);
    const QString settings = makePartnership(
        phone, calendar, [](ScriptedPages& pages) { pages.calendarMonthsAhead = 2; });
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;

    QString window;
    ASSERT_NO_FATAL_FAILURE(synchroniseTheCalendar(phone, u"Fifth week"_qs, log, window));
    support::saveScreen(u"e2e-quenlo2-fifth-week"_qs);
    const QJsonObject entry = phone.dump(u"calendar"_qs)[0].toObject();
    EXPECT_EQ(entry[u"recurrence"_qs].toObject()[u"type"_qs].toInt(), 0)
        << "the phone, which has no fifth week, would repeat on the last one";
    EXPECT_EQ(support::readFile(calendar), calendarBytes) << "the calendar keeps its series";
    const QString logText =
        QString::fromUtf8(support::run(u"kavrel-logml"_qs, {u"xml"_qs, log}).output);
    EXPECT_TRUE(logText.contains(u"\"Fifth week\" repeats on days that the phone cannot"_qs))
        << logText.toStdString();
}

TEST_F(Quenlo2Run, AFifthWeekSeriesThatBeganBeforeTheWindowIsNotOnThePhoneAndTheRunNamesIt)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    // The first day from 45 days back that is the fifth of its weekday in its month: before the
    // window's start a week back. The series has no end, so its later days reach into the window.
    const support::Finished written =
        writeSeriesCalendar(calendar, u"Fifth week"_qs,
                            u"day -= datetime.timedelta(days=39)\n"
                            "while day.day < 29:\n"
                            "    day += datetime.timedelta(days=1)\n"_qs,
                            u"code = ('MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU')[day.weekday()]\n"
                            "event.add('rrule', {'FREQ': 'MONTHLY', 'BYDAY': '5' + code})\n"_qs);
    ASSERT_EQ(written.exitCode, 0) << written.errors.constData();
    const QByteArray calendarBytes = support::readFile(calendar);
    const QString settings = makePartnership(phone, calendar);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;

    launch();
    const QString window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    // The log names the series as the run ends, or never.
    const QString named = u"\"Fifth week\" is not on the phone"_qs;
    EXPECT_TRUE(waitUntil([&] { return logTextOf(log).contains(named); }, std::chrono::seconds(60)))
        << logTextOf(log).toStdString();
    ASSERT_TRUE(support::waitUntilPainted(window)) << "the window shows the run's end";
    support::saveScreen(u"e2e-quenlo2-fifth-week-before-window"_qs);
    EXPECT_TRUE(phoneSubjects(phone).isEmpty());
    EXPECT_EQ(support::readFile(calendar), calendarBytes) << "the calendar keeps its series";
}

TEST_F(Quenlo2Run, ABasicPhonesSeriesThatEndedItsFirstWeekBeforeTheWindowIsNamedInEachRun)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-40"_qs});
    phone.select();
    // The phone's connectivity layer has no calendar item server, as an older one: its calendar
    // server repeats for ever or not at all, and gives no rule for a series that ends.
    ASSERT_TRUE(platform::Registry::user().setString(
        u"Software\\Classes\\CLSID\\"_qs
            + QString::fromStdString(phone::kPhoneCalendarItemServerClass.toString())
            + u"\\InprocServer32"_qs,
        {}, support::scratchPath(u"no-item-server.so"_qs)));
    // Three weeks back, before the calendar window, ten Saturdays and every Saturday; the
    // window holds later Saturdays of both.
    const QDate start = QDate::currentDate().addDays(-21);
    const QDate saturday = start.addDays(6 - start.dayOfWeek() % 7);
    const QByteArray day = saturday.toString(u"yyyyMMdd"_qs).toLatin1();
    phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
                                "BEGIN:VEVENT\r\nSUMMARY:Ten Saturdays\r\nDTSTART:"
                                    + day + "T100000\r\nDTEND:" + day
                                    + "T110000\r\nRRULE:W1 SA #10\r\nEND:VEVENT\r\n"
                                      "BEGIN:VEVENT\r\nSUMMARY:Saturdays\r\nDTSTART:"
                                    + day + "T120000\r\nDTEND:" + day
                                    + "T130000\r\nRRULE:W1 SA #0\r\nEND:VEVENT\r\n"
                                      "END:VCALENDAR\r\n");
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    writeCalendar(calendar, {});
    FirstRun run;
    run.settings = makeBasicPartnership(phone, calendar);
    ASSERT_FALSE(run.settings.isEmpty());
    run.log = run.settings + u".lml"_qs;

    launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_TRUE(pressKeys(run.window, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return calendarSummaries(calendar).contains(u"Saturdays"_qs); },
                          std::chrono::seconds(60)));
    ASSERT_TRUE(support::waitUntilPainted(run.window)) << "the window shows the run's end";
    const QString named = u"\"Ten Saturdays\" is not on the PC"_qs;
    for (int runs = 1; runs <= 3; ++runs) {
        SCOPED_TRACE(runs);
        if (runs > 1) {
            ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
        }
        support::saveScreen(u"e2e-quenlo2-ended-series-before-window-%1"_qs.arg(runs));
        const QString logText = logTextOf(run.log);
        EXPECT_EQ(logText.count(named), 1) << logText.toStdString();
        EXPECT_FALSE(logText.contains(u"already up to date"_qs)) << logText.toStdString();
        EXPECT_EQ(calendarSummaries(calendar), QStringList{u"Saturdays"_qs});
    }
}

TEST_F(Quenlo2Run, AToDoThatOnlyBeginsReachesABasicPhoneDueAtItsStartAndTheRunNamesIt)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-40"_qs});
    phone.select();
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    // Two days ahead at half past two on the PC's clock, no due date.
    const QDateTime begins(QDate::currentDate().addDays(2), QTime(14, 30));
    const support::Finished written = writeToDoCalendar(
        calendar, u"Water the plants"_qs,
        u"todo.add('dtstart', datetime.datetime.strptime(sys.argv[3], '%Y%m%dT%H%M'))\n"_qs,
        {begins.toString(u"yyyyMMdd'T'HHmm"_qs)});
    ASSERT_EQ(written.exitCode, 0) << written.errors.constData();
    const QByteArray calendarBytes = support::readFile(calendar);
    const QString settings = makeBasicPartnership(phone, calendar);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;

    QString window;
    ASSERT_NO_FATAL_FAILURE(synchroniseTheCalendar(phone, u"Water the plants"_qs, log, window));
    ASSERT_TRUE(support::waitUntilPainted(window)) << "the window shows the run's end";
    support::saveScreen(u"e2e-quenlo2-due-from-start"_qs);
    const QJsonObject todo = phone.dump(u"calendar"_qs)[0].toObject();
    EXPECT_EQ(todo[u"end"_qs].toString(), begins.toUTC().toString(Qt::ISODate))
        << "the phone holds it due when it begins";
    EXPECT_EQ(support::readFile(calendar), calendarBytes) << "the PC keeps it without a due date";
    const QString logText = logTextOf(log);
    EXPECT_TRUE(logText.contains(u"\"Water the plants\" begins and has no due date"_qs))
        << logText.toStdString();
}

TEST_F(Quenlo2Run, ARunThatKeepsADamagedContactSaysSoAndNamesIt)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 3, run));

    // A contact's file is cut short after its id, and the phone gains a contact.
    const QString damaged = run.folder + u"/Given2 Family2.contact"_qs;
    const QByteArray whole = support::readFile(damaged);
    const QByteArray idEnd = "ContactIDCollection>";
    const qsizetype cut = whole.indexOf(idEnd, whole.indexOf(idEnd) + 1);
    ASSERT_GT(cut, 0) << whole.constData();
    support::writeFile(damaged, whole.left(cut + idEnd.size() + 10));
    phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\nEND:VCARD\r\n");

    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-kept-contact"_qs);
    const QString logText =
        QString::fromUtf8(support::run(u"kavrel-logml"_qs, {u"xml"_qs, run.log}).output);
    EXPECT_TRUE(logText.contains(u"so it was kept as it was on both sides"_qs))
        << logText.toStdString();
    EXPECT_EQ(phone.dump(u"contacts"_qs).size(), 6);
}

TEST_F(Quenlo2Run, ASeriesWhoseFirstOccurrenceIsCancelledReachesThePhoneAsTheNextAndIsNamedOnce)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    // The last two weekdays of each month, from the first second-last weekday of the calendar
    // window, which is cancelled: the phone holds the last weekday, which the script prints.
    const support::Finished written = writeSeriesCalendar(
        calendar, u"Month end"_qs,
        u"def weekdays_after(day):\n"
        "    last = months.monthrange(day.year, day.month)[1]\n"
        "    return [day.replace(day=n) for n in range(day.day + 1, last + 1)\n"
        "            if day.replace(day=n).weekday() < 5]\n"
        "while day.weekday() >= 5 or len(weekdays_after(day)) != 1:\n"
        "    day += datetime.timedelta(days=1)\n"_qs,
        u"event.add('rrule', {'FREQ': 'MONTHLY', 'BYDAY': ['MO', 'TU', 'WE', 'TH', 'FR'],\n"
        "                    'BYSETPOS': [-2, -1], 'COUNT': 6})\n"
        "event.add('exdate', start)\n"
        "print(weekdays_after(day)[0].isoformat() + 'T10:00:00Z')\n"_qs);
    ASSERT_EQ(written.exitCode, 0) << written.errors.constData();
    const QString taking = QString::fromUtf8(written.output).trimmed();
    const QByteArray calendarBytes = support::readFile(calendar);
    const QString settings = makePartnership(phone, calendar);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;
    const auto namings = [&] {
        return logTextOf(log).count(u"\"Month end\" repeats on days that the phone cannot"_qs);
    };

    QString window;
    ASSERT_NO_FATAL_FAILURE(synchroniseTheCalendar(phone, u"Month end"_qs, log, window));
    support::saveScreen(u"e2e-quenlo2-first-cancelled"_qs);
    const QJsonArray onPhone = phone.dump(u"calendar"_qs);
    ASSERT_EQ(onPhone.size(), 1);
    const QJsonObject entry = onPhone[0].toObject();
    EXPECT_EQ(entry[u"start"_qs].toString(), taking) << "the cancelled first is not on the phone";
    EXPECT_EQ(entry[u"recurrence"_qs].toObject()[u"type"_qs].toInt(), 0);
    EXPECT_EQ(support::readFile(calendar), calendarBytes) << "the calendar keeps its series";
    EXPECT_EQ(namings(), 1) << logTextOf(log).toStdString();

    // Nothing changed since: a second run writes neither side and names the series no more.
    const QDateTime logged = QFileInfo(log).lastModified();
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(log).lastModified() > logged; }, std::chrono::seconds(60)))
        << "the second run wrote no log";
    support::saveScreen(u"e2e-quenlo2-first-cancelled-again"_qs);
    EXPECT_EQ(support::readFile(calendar), calendarBytes);
    EXPECT_EQ(phone.dump(u"calendar"_qs), onPhone);
    EXPECT_EQ(namings(), 0) << logTextOf(log).toStdString();
}

TEST_F(Quenlo2Run, ARepeatingCalendarToDoReachesThePhoneOnceAndTheRunNamesIt)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    const support::Finished written =
        writeToDoCalendar(calendar, u"Water the plants"_qs,
                          u"todo.add('due', datetime.date.today() + datetime.timedelta(days=3))\n"
                          "todo.add('rrule', {'FREQ': 'WEEKLY', 'COUNT': 4})\n"_qs);
    ASSERT_EQ(written.exitCode, 0) << written.errors.constData();
    const QByteArray calendarBytes = support::readFile(calendar);
    const QString settings = makePartnership(phone, calendar);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;

    QString window;
    ASSERT_NO_FATAL_FAILURE(synchroniseTheCalendar(phone, u"Water the plants"_qs, log, window));
    support::saveScreen(u"e2e-quenlo2-todo-repeat"_qs);
    const QJsonObject entry = phone.dump(u"calendar"_qs)[0].toObject();
    EXPECT_EQ(entry[u"recurrence"_qs].toObject()[u"type"_qs].toInt(), 0);
    EXPECT_EQ(support::readFile(calendar), calendarBytes) << "the calendar keeps its series";
    const QString logText = logTextOf(log);
    EXPECT_TRUE(logText.contains(u"\"Water the plants\" repeats, but the calendar gives the "
                                 u"phone a to-do once"_qs))
        << logText.toStdString();
}

TEST_F(Quenlo2Run, AToDoThatABasicToDoListCannotHoldWholeReachesItAsTextAndTheRunNamesIt)
{
    // The phone's to-dos keep their text and priority alone.
    support::VirtualPhone phone({u"--model"_qs, u"KV-40"_qs});
    phone.set({u"property"_qs, u"TodoContent"_qs, u"basic"_qs});
    phone.select();
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    const support::Finished written = writeToDoCalendar(
        calendar, u"Pay the rent"_qs,
        u"due = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)"
        " + datetime.timedelta(days=3)\n"
        "todo.add('due', due)\n"
        "alarm = icalendar.Alarm()\n"
        "alarm.add('action', 'DISPLAY')\n"
        "alarm.add('description', 'Rent')\n"
        "alarm.add('trigger', due - datetime.timedelta(hours=1))\n"
        "todo.add_component(alarm)\n"_qs);
    ASSERT_EQ(written.exitCode, 0) << written.errors.constData();
    const QByteArray calendarBytes = support::readFile(calendar);
    const QString settings = makeBasicPartnership(phone, calendar);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;

    QString window;
    ASSERT_NO_FATAL_FAILURE(synchroniseTheCalendar(phone, u"Pay the rent"_qs, log, window));
    support::saveScreen(u"e2e-quenlo2-basic-todo"_qs);
    const QJsonObject entry = phone.dump(u"calendar"_qs)[0].toObject();
    EXPECT_TRUE(entry[u"end"_qs].isNull() || entry[u"end"_qs].toString().isEmpty())
        << QJsonDocument(entry).toJson().constData();
    EXPECT_EQ(support::readFile(calendar), calendarBytes) << "the calendar keeps the due date";
    const QString logText = logTextOf(log);
    for (const QString& loss :
         {u"The due date could not be stored on the phone."_qs,
          u"The alarm could not be stored on the phone."_qs, u"Pay the rent"_qs})
        EXPECT_TRUE(logText.contains(loss)) << logText.toStdString();
}

TEST_F(Quenlo2Run, AMeetingOfDaysReachesABasicPhoneAsHalfAnHourAndTheRunNamesIt)
{
    // The phone's calendar server gives every meeting half an hour.
    support::VirtualPhone phone({u"--model"_qs, u"KV-40"_qs});
    phone.select();
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    const support::Finished written = writeSeriesCalendar(
        calendar, u"Planning days"_qs, u"day += datetime.timedelta(days=7)\n"_qs,
        u"event.pop('dtend')\n"
        "event.add('dtend', start + datetime.timedelta(days=2))\n"_qs);
    ASSERT_EQ(written.exitCode, 0) << written.errors.constData();
    const QByteArray calendarBytes = support::readFile(calendar);
    const QString settings = makeBasicPartnership(phone, calendar);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;

    QString window;
    ASSERT_NO_FATAL_FAILURE(synchroniseTheCalendar(phone, u"Planning days"_qs, log, window));
    support::saveScreen(u"e2e-quenlo2-end-moved"_qs);
    const QJsonObject entry = phone.dump(u"calendar"_qs)[0].toObject();
    const QDateTime start = QDateTime::fromString(entry[u"start"_qs].toString(), Qt::ISODate);
    EXPECT_EQ(QDateTime::fromString(entry[u"end"_qs].toString(), Qt::ISODate),
              start.addSecs(30 * 60));
    EXPECT_EQ(support::readFile(calendar), calendarBytes) << "the calendar keeps its end";
    const QString logText = logTextOf(log);
    EXPECT_TRUE(logText.contains(u"The end time was moved to fit the phone."_qs))
        << logText.toStdString();
    EXPECT_TRUE(logText.contains(u"Planning days"_qs)) << logText.toStdString();
}

/// After a good run, the calendar file is emptied or replaced by a vCalendar 1.0 file behind the
/// suite's back: each run fails naming the file and why, the phone keeps every event, and once the
/// file is put back the next run changes neither side.
void Quenlo2Run::expectAnUnreadableCalendarToFailTheRunNamingIt(const QString& model,
                                                                std::int16_t kind,
                                                                const QString& shot)
{
    support::VirtualPhone phone({u"--model"_qs, model});
    phone.select();
    const QString calendar = QDir(platform::knownFolder(platform::Folder::Documents))
                                 .filePath(u"Windows Calendar.ics"_qs);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calendar).path()));
    const QStringList summaries{u"Dentist"_qs, u"Team lunch"_qs, u"Recital"_qs, u"Haircut"_qs,
                                u"Choir"_qs};
    writeCalendar(calendar, summaries);
    ScriptedPages pages;
    pages.calendarFile = calendar;
    FirstRun run;
    run.settings = MakePartnership(phone.serial(), model, pages, kind);
    ASSERT_FALSE(run.settings.isEmpty());
    run.log = run.settings + u".lml"_qs;
    launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_TRUE(pressKeys(run.window, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return phoneSubjects(phone).size() == summaries.size(); },
                          std::chrono::seconds(60)));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(run.log); }, std::chrono::seconds(60)));
    ASSERT_TRUE(support::waitUntilPainted(run.window));
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    const QByteArray good = support::readFile(calendar);
    const QJsonArray onThePhone = phone.dump(u"calendar"_qs);

    const struct
    {
        const char* name;
        QByteArray bytes;
        QString told;
    } cases[] = {
        {"emptied", {}, u"The calendar file \"Windows Calendar.ics\" is empty"_qs},
        {"vCalendar 1.0",
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Old\r\n"
         "DTSTART:20270105T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         u"The calendar file \"Windows Calendar.ics\" holds vCalendar 1.0, not iCalendar"_qs},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        support::writeFile(calendar, row.bytes);
        ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
        support::saveScreen(shot + u'-' + QString::fromLatin1(row.name).section(u' ', 0, 0));
        const QString failed = logTextOf(run.log);
        EXPECT_TRUE(failed.contains(row.told)) << failed.toStdString();
        EXPECT_TRUE(failed.contains(calendar)) << "the log keeps where the file lies";
        EXPECT_EQ(phone.dump(u"calendar"_qs), onThePhone) << "the phone kept every event";
        EXPECT_EQ(support::readFile(calendar), row.bytes);

        support::writeFile(calendar, good);
        ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
        EXPECT_EQ(phone.dump(u"calendar"_qs), onThePhone);
        EXPECT_EQ(support::readFile(calendar), good);
    }
}

TEST_F(Quenlo2Run, AnEmptiedOrVCalendarFileFailsTheRunNamingItAndASyncMLPhoneKeepsItsEvents)
{
    expectAnUnreadableCalendarToFailTheRunNamingIt(u"KV-500"_qs, quenlo2::kKindOmaDs,
                                                   u"e2e-quenlo2-unreadable-calendar-kv500"_qs);
}

TEST_F(Quenlo2Run, AnEmptiedOrVCalendarFileFailsTheRunNamingItAndABasicPhoneKeepsItsEvents)
{
    expectAnUnreadableCalendarToFailTheRunNamingIt(u"KV-40"_qs, quenlo2::kKindProprietary,
                                                   u"e2e-quenlo2-unreadable-calendar-kv40"_qs);
}

TEST_F(Quenlo2Run, AFirstPackageThatDoesNotReachThePhoneFailsTheRunWithOneWarningThatSaysWhy)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 1, run));
    const QJsonArray desktop = desktopContacts();

    // The link goes as the next run's first package is on its way.
    phone.fault({u"call"_qs, u"SARVSAPutPackage"_qs, u"0x80200006"_qs, u"--nth"_qs, u"1"_qs});
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    phone.clearFaults();
    support::saveScreen(u"e2e-quenlo2-first-package-lost"_qs);
    // The transport's own words, once.
    const QString failed = logTextOf(run.log);
    EXPECT_TRUE(failed.contains(u"The connection to the phone was lost"_qs)
                && failed.contains(u"SARVSAPutPackage"_qs))
        << failed.toStdString();
    EXPECT_EQ(failed.count(u"<Wrn>"_qs), 1) << failed.toStdString();
    EXPECT_EQ(desktopContacts(), desktop);

    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    EXPECT_FALSE(logTextOf(run.log).contains(u"<Wrn>"_qs));
}

TEST_F(Quenlo2Run, APhoneWhoseItemsCannotBeReadFailsTheRunWithTheReasonAndTheNextRunCarriesAll)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 2, run));
    const QStringList before = phoneNames(phone);

    // A contact is added on the PC while the phone's item store is unreadable.
    const QTemporaryDir made;
    ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, made.path(), u"3"_qs}).exitCode, 0);
    ASSERT_TRUE(QFile::copy(made.filePath(u"Given3 Family3.contact"_qs),
                            run.folder + u"/Given3 Family3.contact"_qs));
    const QString items = platform::knownFolder(platform::Folder::CommonAppData)
                          + u"/VirtualPhones/"_qs + phone.serial() + u"/items.db"_qs;
    std::map<QString, QByteArray> kept;
    for (const QString& part : {items, items + u"-wal"_qs, items + u"-shm"_qs}) {
        if (QFileInfo::exists(part))
            kept[part] = support::readFile(part);
        QFile::remove(part);
    }
    support::writeFile(items, QByteArray(8192, 'x'));

    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-unreadable-phone-store"_qs);
    const QString failed = logTextOf(run.log);
    EXPECT_TRUE(failed.contains(u"The phone reported a fault of its own"_qs)
                && failed.contains(u"Restart the phone"_qs))
        << failed.toStdString();
    EXPECT_FALSE(failed.contains(u"already up to date"_qs)) << failed.toStdString();
    EXPECT_EQ(support::readFile(items), QByteArray(8192, 'x')) << "the phone's store was written";

    // Once the store reads again, the next run carries the PC's contact.
    QFile::remove(items);
    for (const auto& [part, contents] : kept)
        support::writeFile(part, contents);
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    EXPECT_TRUE(waitUntil(
        [&] {
            const QStringList names = phoneNames(phone);
            return names.size() == before.size() + 1 && names.filter(u"Family3"_qs).size() == 1;
        },
        std::chrono::seconds(30)))
        << phoneNames(phone).join(u", "_qs).toStdString();
}

TEST_F(Quenlo2Run, ADamagedPartnershipFileIsNamedWithWhatToDoAndKeptAsItIs)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 2, run));

    // As a full disk or a crash of another program leaves the file: cut short, emptied, or
    // written over with what is no partnership at all. None is taken for a missing file, which
    // would set up a new partnership whose first run takes back what was deleted since.
    const QByteArray whole = support::readFile(run.settings);
    const struct
    {
        const char* what;
        QByteArray content;
        QString told;
    } damages[] = {
        {"cut short", whole.left(512), u" are damaged; nothing was "_qs},
        {"empty", {}, u" is empty; nothing was synchronised"_qs},
        {"no partnership", "[Settings]\nnot=this\n", u" are damaged; nothing was "_qs},
    };
    const QJsonArray phoneContacts = phone.dump(u"contacts"_qs);
    const std::map<QString, QDateTime> contactFiles = filesOf(run.folder);
    for (const auto& [what, damaged, told] : damages) {
        SCOPED_TRACE(what);
        QFile::remove(run.settings);
        support::writeFile(run.settings, damaged);
        ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
        support::saveScreen(u"e2e-quenlo2-damaged-partnership-"_qs + QString::fromLatin1(what));
        const QString text = logTextOf(run.log);
        EXPECT_TRUE(text.contains(QFileInfo(run.settings).fileName() + told)) << text.toStdString();
        EXPECT_EQ(support::readFile(run.settings), damaged);
        EXPECT_EQ(phone.dump(u"contacts"_qs), phoneContacts);
        EXPECT_EQ(filesOf(run.folder), contactFiles);
    }
}

/// Cuts the end off the second record of the first stream of the contacts' synchronisation data
/// in the partnership file.
void cutAShadowRecord(const QString& settings)
{
    using namespace platform;
    const std::uint32_t mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
    auto root = CompoundFile::open(settings, mode);
    ASSERT_TRUE(root) << std::hex << root.error();
    auto contacts = (*root)->openStorage(u"Con"_qs, mode);
    ASSERT_TRUE(contacts);
    auto stream = (*contacts)->openStream(u"0400000000"_qs, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    ASSERT_TRUE(stream);
    std::uint64_t size = 0;
    ASSERT_EQ((*stream)->size(size), 0);
    ASSERT_EQ((*stream)->setSize(size - 5), 0);
    *stream = {};
    ASSERT_EQ((*contacts)->commit(), 0);
    ASSERT_EQ((*root)->commit(), 0);
}

TEST_F(Quenlo2Run, ADamagedRecordOfThePartnershipStopsTheRunAndTheNextPairsEveryContactAfresh)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 4, run));
    const QStringList onThePhone = phoneNames(phone);
    const QStringList onThePc = desktopNames();
    ASSERT_EQ(onThePhone, onThePc);

    // With the program ended, which holds the file, the record is cut.
    ASSERT_TRUE(endTheProgram());
    ASSERT_TRUE(waitUntil([] { return windowsOfClass(kClass).isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(cutAShadowRecord(run.settings));
    launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-damaged-record"_qs);
    const QString failed = logTextOf(run.log);
    EXPECT_TRUE(failed.contains(QFileInfo(run.settings).fileName()
                                + u" is damaged, so nothing was synchronised"_qs))
        << failed.toStdString();
    EXPECT_EQ(phoneNames(phone), onThePhone);
    EXPECT_EQ(desktopNames(), onThePc);

    // The next run compares both sides afresh: every contact stays once on each side.
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-after-damaged-record"_qs);
    const QString next = logTextOf(run.log);
    EXPECT_FALSE(next.contains(u"is damaged"_qs)) << next.toStdString();
    EXPECT_FALSE(next.contains(u"holds BDAY differently"_qs)) << next.toStdString();
    EXPECT_EQ(phoneNames(phone), onThePhone);
    EXPECT_EQ(desktopNames(), onThePc);
}

/// Changes the partnership's settings through the synchronizer, as another program could.
void editPartnership(const QString& settings,
                     const std::function<void(syncmodel::CSynchSetup&)>& edit)
{
    auto synch = platform::createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
    ASSERT_TRUE(synch);
    ASSERT_EQ(synch->Init(settings, 0), 0);
    syncmodel::CSynchSetup setup;
    setup.Load(synch->ReadSetup(-1));
    edit(setup);
    ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
    ASSERT_EQ(synch->WriteSetup(), 0);
    synch->Term();
}

TEST_F(Quenlo2Run, ARefreshThatThePhoneAsksForIsRefusedNamingTheContactsAndWhatToDo)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 2, run));

    // With the program ended, an administrator's direction from the phone is set over the
    // user's choice to replace the phone's data; the phone gains a contact meanwhile.
    ASSERT_TRUE(endTheProgram());
    ASSERT_TRUE(waitUntil([] { return windowsOfClass(kClass).isEmpty(); }));
    constexpr std::uint16_t kRefreshFromThePhone = 0x111;
    ASSERT_NO_FATAL_FAILURE(editPartnership(run.settings, [](syncmodel::CSynchSetup& setup) {
        setup.SetDataSynchMode(syncmodel::kContacts, kRefreshFromThePhone);
    }));
    phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\nEND:VCARD\r\n");
    const QStringList pcBefore = desktopNames();
    const QStringList phoneBefore = phoneNames(phone);
    launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-refresh-from-phone"_qs);
    const QString text = logTextOf(run.log);
    EXPECT_TRUE(text.contains(u"The phone asked to replace the PC's Contacts with its own"_qs)
                && text.contains(u"ask the administrator for another direction"_qs))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"Try again"_qs)) << text.toStdString();
    EXPECT_EQ(desktopNames(), pcBefore);
    EXPECT_EQ(desktopNamesAsXml(), pcBefore);
    EXPECT_EQ(phoneNames(phone), phoneBefore);
}

TEST_F(Quenlo2Run, APartnershipWithEveryKindOfDataTurnedOffFailsSayingNothingWasSynchronised)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 2, run));

    // With the program ended, an administrator turns every kind of data of the partnership off;
    // the phone gains a contact meanwhile, which must not be taken for synchronised.
    ASSERT_TRUE(endTheProgram());
    ASSERT_TRUE(waitUntil([] { return windowsOfClass(kClass).isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(editPartnership(run.settings, [](syncmodel::CSynchSetup& setup) {
        setup.ModifyDataTypes(0, 0xFFFFFFFFu);
    }));
    phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\nEND:VCARD\r\n");
    const QStringList pcBefore = desktopNames();
    const QStringList phoneBefore = phoneNames(phone);
    launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-nothing-turned-on"_qs);
    const QString text = logTextOf(run.log);
    EXPECT_TRUE(text.contains(u"Nothing was synchronised: every kind of data of this partnership "
                              u"is turned off."_qs))
        << text.toStdString();
    EXPECT_EQ(desktopNames(), pcBefore);
    EXPECT_EQ(phoneNames(phone), phoneBefore);
}

TEST_F(Quenlo2Run, AFirstRunNamesACardThatThePhoneAndThePcHoldWithOtherNotesAndChangesNeither)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Family1;Given1\r\n"
                                "TEL;CELL:+4930000001\r\nNOTE:Noted on the phone\r\n"
                                "END:VCARD\r\n");
    const QString settings = makePartnership(phone);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;
    const QString folder = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, folder, u"1"_qs}).exitCode, 0);
    const QString file = folder + u"/Given1 Family1.contact"_qs;
    const support::Finished noted = support::runPython(
        u"import sys, xml.etree.ElementTree as ET\n"
        "ns = 'http://schemas.kavrel.com/2026/contact'\n"
        "ET.register_namespace('c', ns)\n"
        "tree = ET.parse(sys.argv[1])\n"
        "ET.SubElement(tree.getroot(), '{%s}Notes' % ns).text = 'Noted on the PC'\n"
        "tree.write(sys.argv[1], encoding='UTF-8', xml_declaration=True)\n"_qs,
        {file});
    ASSERT_EQ(noted.exitCode, 0) << noted.errors.constData();

    launch();
    const QString window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    // One card on each side, each with its own note, and the log says why.
    const auto logText = [&] {
        return QString::fromUtf8(support::run(u"kavrel-logml"_qs, {u"xml"_qs, log}).output);
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            return QFileInfo::exists(log)
                   && logText().contains(u"\"Given1 Family1 +4930000001\" holds"_qs);
        },
        std::chrono::seconds(60)))
        << logText().toStdString();
    EXPECT_TRUE(support::waitUntilPainted(window)) << "the window shows the run's end";
    support::saveScreen(u"e2e-quenlo2-differing-pair"_qs);
    EXPECT_EQ(desktopContacts().size(), 1);
    EXPECT_TRUE(support::readFile(file).contains("Noted on the PC"));
    const QJsonArray onPhone = phone.dump(u"contacts"_qs);
    ASSERT_EQ(onPhone.size(), 1);
    EXPECT_TRUE(QJsonDocument(onPhone).toJson().contains("Noted on the phone"));
}

TEST_F(Quenlo2Run, ATrayDoubleClickSynchronisesThePhoneWithoutShowingTheWindow)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(3);
    const QString settings = makePartnership(phone);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;
    ASSERT_TRUE(QDir().mkpath(platform::knownFolder(platform::Folder::Contacts)));
    ASSERT_TRUE(desktopContacts().isEmpty());

    launch({u"/NoDialog"_qs});
    const QString icon = support::TrayBar::waitForIcon(kClass);
    ASSERT_FALSE(icon.isEmpty());
    // Until the phone has connected, a double click has nothing to synchronise.
    QElapsedTimer sinceClick;
    const bool synchronised = waitUntil([&] {
        if (desktopContacts().size() == 3)
            return true;
        if (!sinceClick.isValid() || sinceClick.elapsed() > 3000) {
            sinceClick.start();
            EXPECT_TRUE(support::TrayBar::click(icon, 1, 2));
        }
        return false;
    });
    support::saveScreen(u"e2e-quenlo2-tray-run"_qs);
    ASSERT_TRUE(synchronised) << "the phone's contacts did not arrive";
    EXPECT_TRUE(windowsMatching(u"^Quenlo2 - "_qs).isEmpty()) << "a double click shows no window";

    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(log); })) << "the run wrote no log";

    // The menu's Synchronise runs too, and writes the log again; nothing is left to change.
    const QDateTime logged = QFileInfo(log).lastModified();
    ASSERT_TRUE(support::TrayBar::click(icon, 3));
    ASSERT_TRUE(waitUntil([] { return windowsOfClass(kClass).size() >= 2; })) << "no menu";
    EXPECT_EQ(support::run("xdotool", {"key", "s"}).exitCode, 0);
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(log).lastModified() > logged; }));
    EXPECT_EQ(desktopContacts().size(), 3);
}

TEST_F(Quenlo2Run, FirstStartShowsTheConnectedPhoneAndClosingLeavesItInTheTray)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    QProcess& quenlo2 = launch();
    const QString window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(window.isEmpty()) << "no main window with the phone's name";
    EXPECT_NE(support::windowName(window), kNoPhoneTitle);
    const QString icon = support::TrayBar::waitForIcon(kClass);
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon";
    support::saveScreen(u"e2e-quenlo2-first-start"_qs);

    // Closed for the first time: the notice; its box ticked and OK, it does not come again.
    ASSERT_TRUE(pressKeys(window, {u"Escape"_qs}));
    const QString notice = support::waitForWindow(kNoticeTitle);
    ASSERT_FALSE(notice.isEmpty());
    support::saveScreen(u"e2e-quenlo2-notice"_qs);
    ASSERT_TRUE(pressKeys(notice, {u"space"_qs, u"Tab"_qs, u"Tab"_qs, u"space"_qs}));
    ASSERT_TRUE(support::waitUntilGone(notice));
    EXPECT_FALSE(support::isShown(window));
    EXPECT_TRUE(waitUntil(
        [] { return platform::Registry::user().number(kSettingsKey, u"WarnMinimize"_qs) == 1u; }));

    // A single click on the icon shows the window again, after the double-click time.
    ASSERT_TRUE(support::TrayBar::click(icon));
    ASSERT_TRUE(waitUntil([&] { return support::isShown(window); }));
    ASSERT_TRUE(pressKeys(window, {u"Escape"_qs}));
    ASSERT_TRUE(support::waitUntilGone(window));
    EXPECT_TRUE(noWindowComes(kNoticeTitle, 1500ms)) << "the notice came again";
    EXPECT_EQ(quenlo2.state(), QProcess::Running) << "the program goes on in the tray";

    // The icon's menu, which holds the keyboard while it is open, and its Exit.
    ASSERT_TRUE(support::TrayBar::click(icon, 3));
    ASSERT_TRUE(waitUntil([] { return windowsOfClass(kClass).size() >= 2; })) << "no menu";
    support::saveScreen(u"e2e-quenlo2-tray-menu"_qs);
    EXPECT_EQ(support::run("xdotool", {"key", "x"}).exitCode, 0);
    ASSERT_TRUE(ends(quenlo2));
    EXPECT_EQ(quenlo2.exitCode(), 0);
}

TEST_F(Quenlo2Run, WithoutAPhoneATrayDoubleClickStartsNothing)
{
    QProcess& quenlo2 = launch();
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(support::windowName(window), kNoPhoneTitle);
    const QString icon = support::TrayBar::waitForIcon(kClass);
    ASSERT_FALSE(icon.isEmpty());
    ASSERT_TRUE(support::TrayBar::click(icon, 1, 2));
    EXPECT_TRUE(noWindowComes(u"^Quenlo2 (Setup|Synchronisation)"_qs, 2s));
    EXPECT_EQ(windowsMatching(u"^Quenlo2"_qs).size(), 1) << "only the main window";
    EXPECT_EQ(quenlo2.state(), QProcess::Running);
}

TEST_F(Quenlo2Run, FurtherStartsShowTheFirstEndItOrLeaveItInTheTray)
{
    // "/NoDialog", as the autostart entry starts it: the tray icon and no window.
    QProcess& first = launch({u"/NoDialog"_qs});
    ASSERT_FALSE(support::TrayBar::waitForIcon(kClass).isEmpty());
    EXPECT_TRUE(noWindowComes(u"^Quenlo2 - "_qs, 1500ms)) << "the window showed";

    // A second start shows the first's window and ends.
    QProcess& second = launch();
    ASSERT_TRUE(ends(second));
    EXPECT_EQ(second.exitCode(), 0);
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "the first did not show its window";
    EXPECT_EQ(first.state(), QProcess::Running);

    // "/CloseOther" ends the first, and itself.
    QProcess& closer = launch({u"/CloseOther"_qs});
    ASSERT_TRUE(ends(closer));
    ASSERT_TRUE(ends(first));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(Quenlo2Run, OtherProgramsCreateItsClassesByProgIdAndItStartsForThem)
{
    // Nothing runs: the first creation starts the program for the client, hidden.
    using platform::IAutomation;
    using platform::Variant;
    const auto create = [](const QString& progId) {
        return platform::createComponent(progId).as<IAutomation>();
    };
    platform::ComponentPtr<IAutomation> synch = create(u"Kavrel.Quenlo.Quenlo2.Synch"_qs);
    ASSERT_TRUE(synch) << "the class is not registered or not published";
    ASSERT_FALSE(support::TrayBar::waitForIcon(kClass).isEmpty()) << "it runs in the tray";
    EXPECT_TRUE(noWindowComes(u"^Quenlo2 - "_qs, 1s))
        << "a program started for a client shows no window";
    Variant result;
    constexpr std::int32_t kInit = 1;
    constexpr std::int32_t kTerm = 3;
    ASSERT_EQ(synch->invoke(kInit, {}, result), 0);
    EXPECT_EQ(result.toInt32(), 0);
    ASSERT_EQ(synch->invoke(kInit, {}, result), 0);
    EXPECT_EQ(std::uint32_t(result.toInt32()), 0x800106BAu) << "one session at a time";
    ASSERT_EQ(synch->invoke(kTerm, {}, result), 0);
    EXPECT_EQ(result.toInt32(), 0);

    // The progress sink and the task access are served by the same program.
    platform::ComponentPtr<IAutomation> sink = create(u"Kavrel.Quenlo.Progress.IProgress3"_qs);
    ASSERT_TRUE(sink);
    ASSERT_EQ(sink->invoke(1, {std::int16_t(0x12), QString(), std::int16_t(0), QString()}, result),
              0);
    EXPECT_EQ(result.toInt32(), 0);
    EXPECT_TRUE(create(u"Kavrel.Quenlo.Quenlo2.Access"_qs));
    EXPECT_TRUE(windowsMatching(u"^Quenlo2 - "_qs).isEmpty());

    // Once the client lets go, the program ends when asked to.
    synch = {};
    sink = {};
    QProcess& closer = launch({u"/CloseOther"_qs});
    ASSERT_TRUE(ends(closer));
    EXPECT_TRUE(waitUntil([] { return windowsOfClass(kClass).isEmpty(); }))
        << "the program started for the client still runs";
}

TEST_F(Quenlo2Run, AContactsFolderThatWentSinceTheLastRunIsNamedInTheWindowAndNothingIsDeleted)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 2, run));
    const QJsonArray onPhone = phone.dump(u"contacts"_qs);
    const QJsonArray onDesktop = desktopContacts();
    ASSERT_EQ(onPhone.size(), 4);

    // The folder is renamed, as when it was moved or its disk is not there.
    const QString away = run.folder + u".away"_qs;
    ASSERT_TRUE(QDir().rename(run.folder, away));
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-contacts-folder-gone"_qs);
    const QString failed = logTextOf(run.log);
    EXPECT_TRUE(failed.contains(run.folder) && failed.contains(u"Put the folder back"_qs))
        << failed.toStdString();
    EXPECT_EQ(phone.dump(u"contacts"_qs), onPhone);
    EXPECT_FALSE(QFileInfo::exists(run.folder)) << "the folder was made anew";

    // The phone's user asks for the sync from the phone: it ends alike.
    const QDateTime logged = QFileInfo(run.log).lastModified();
    phone.run(u"sync"_qs);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(run.log).lastModified() > logged; },
                          std::chrono::seconds(60)));
    EXPECT_TRUE(support::waitUntilPainted(run.window)) << "the window shows the run's end";
    support::saveScreen(u"e2e-quenlo2-contacts-folder-gone-phone-asked"_qs);
    EXPECT_TRUE(logTextOf(run.log).contains(run.folder)) << logTextOf(run.log).toStdString();
    EXPECT_EQ(phone.dump(u"contacts"_qs), onPhone);
    EXPECT_FALSE(QFileInfo::exists(run.folder)) << "the folder was made anew";

    ASSERT_TRUE(QDir().rename(away, run.folder));
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    EXPECT_EQ(phone.dump(u"contacts"_qs), onPhone);
    EXPECT_EQ(desktopContacts(), onDesktop);
}

TEST_F(Quenlo2Run, AContactsFolderThatMayNotBeChangedIsNamedInTheWindowAndTheNextRunCarriesAll)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 2, run));

    // The phone gains a contact while the Contacts folder may not be changed (immutable, which
    // holds back the superuser too).
    phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\nEND:VCARD\r\n");
    {
        const support::Immutable folder(run.folder);
        ASSERT_TRUE(folder.made());
        ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
        support::saveScreen(u"e2e-quenlo2-contacts-folder-not-changeable"_qs);
    }
    // A store that takes no change fails the run, as its contact files that may not be changed
    // do below.
    const QString failed = logTextOf(run.log);
    EXPECT_TRUE(failed.contains(u"A contact could not be added to"_qs)
                && failed.contains(u"The contacts folder may not be changed"_qs)
                && failed.contains(u"failed while writing: access to its data was denied."_qs))
        << failed.toStdString();
    EXPECT_EQ(desktopContacts().size(), 4);

    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    EXPECT_TRUE(waitUntil([&] { return desktopContacts().size() == 5; }));

    // A contact changed on the phone meets contact files that may not be changed: the run fails
    // alike, saying why in words, and the next carries the change.
    const QJsonObject first = phone.dump(u"contacts"_qs).at(0).toObject();
    const QString card = support::writeFile(
        support::scratchPath(u"changed.vcf"_qs),
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Changed;Carla\r\nTEL;CELL:+4930999888\r\nEND:VCARD\r\n");
    phone.run(u"edit"_qs, {first.value(u"uid"_qs).toString(), card});
    {
        std::vector<std::unique_ptr<support::Immutable>> held;
        for (const QString& file : QDir(run.folder).entryList({u"*.contact"_qs}, QDir::Files))
            held.push_back(std::make_unique<support::Immutable>(run.folder + u'/' + file));
        ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
        support::saveScreen(u"e2e-quenlo2-contact-files-not-changeable"_qs);
    }
    const QString refused = logTextOf(run.log);
    EXPECT_TRUE(refused.contains(u"failed while writing: access to its data was denied."_qs))
        << refused.toStdString();
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    EXPECT_TRUE(waitUntil(
        [&] { return QJsonDocument(desktopContacts()).toJson().contains("+4930999888"); }));
}

TEST_F(Quenlo2Run, APhoneDeletionThatALockedContactsFolderRefusedReachesItOnceItMayBeChanged)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    FirstRun run;
    ASSERT_NO_FATAL_FAILURE(runFirstSyncOfContacts(phone, 2, run));

    // The phone's user deletes a contact; on the PC a contact is added and another one's number
    // changed, all before the Contacts folder may no longer be changed.
    QString deleted;
    support::editAsThePhone(
        phone.serial(), [&](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
            const std::vector<virtualphone::Item> items = store.all(virtualphone::Kind::Contact);
            deleted = std::get<virtualphone::Contact>(items.front().content).displayName();
            return bool(editor.remove(items.front().place.number, virtualphone::Kind::Contact));
        });
    const QString seeded = support::scratchPath(u"more-contacts"_qs);
    ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, seeded, u"3"_qs}).exitCode, 0);
    ASSERT_TRUE(QFile::copy(seeded + u"/Given3 Family3.contact"_qs,
                            run.folder + u"/Given3 Family3.contact"_qs));
    const QString changed = run.folder + u"/Given1 Family1.contact"_qs;
    QByteArray card = support::readFile(changed);
    ASSERT_TRUE(card.contains("+4930000001"));
    support::writeFile(changed, card.replace("+4930000001", "+4930777001"));
    const QStringList onPhone = phoneNames(phone);
    const QStringList onDesktop = desktopNames();
    ASSERT_EQ(onPhone.size(), 3);
    ASSERT_EQ(onDesktop.size(), 5);

    {
        const support::Immutable folder(run.folder);
        ASSERT_TRUE(folder.made());
        ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
        support::saveScreen(u"e2e-quenlo2-deletion-refused-by-the-contacts-folder"_qs);
    }
    const QString refused = logTextOf(run.log);
    EXPECT_TRUE(refused.contains(u"A contact could not be deleted from"_qs)
                && refused.contains(u"The contacts folder may not be changed"_qs))
        << refused.toStdString();
    // Nothing of the PC's went to the phone in the failed run, and the PC deleted nothing.
    EXPECT_EQ(phoneNames(phone), onPhone);
    EXPECT_EQ(desktopNames(), onDesktop);

    // Once the folder may be changed, the next run carries the deletion and the PC's changes,
    // each once, and brings nothing back.
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-deletion-carried-once-the-folder-may-be-changed"_qs);
    const QStringList both = desktopNames();
    EXPECT_EQ(both.size(), 4) << both.join(u", "_qs).toStdString();
    EXPECT_FALSE(both.contains(deleted)) << deleted.toStdString();
    EXPECT_EQ(both.count(u"Given3 Family3"_qs), 1) << both.join(u", "_qs).toStdString();
    EXPECT_EQ(phoneNames(phone), both);
    EXPECT_EQ(desktopNamesAsXml(), both);
    EXPECT_TRUE(QJsonDocument(phone.dump(u"contacts"_qs)).toJson().contains("+4930777001"));
}

TEST_F(Quenlo2Run, TheUsersOwnAddressBookOrMailThatWentIsNamedInTheWindowAndNothingIsDeleted)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(2);
    phone.run(u"seed"_qs, {u"--mails"_qs, u"4"_qs});
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"2"_qs, u"--identity"_qs}).exitCode, 0);
    ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                         u"--subject"_qs, u"Holiday"_qs, u"--body"_qs, u"Soon"_qs})
                  .exitCode,
              0);
    FirstRun run;
    run.settings = makePartnership(phone, {}, [](ScriptedPages& pages) {
        pages.addressBook = true;
        pages.email = true;
    });
    ASSERT_FALSE(run.settings.isEmpty());
    run.log = run.settings + u".lml"_qs;
    const auto addressBook = [] {
        return QJsonDocument::fromJson(
                   support::run(u"vwab"_qs, {u"dump"_qs, u"--identity"_qs}).output)
            .array();
    };
    const auto inbox = [] { return support::run(u"vmail"_qs, {u"dump"_qs, u"inbox"_qs}).output; };
    launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_TRUE(pressKeys(run.window, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return addressBook().size() == 4 && QFileInfo::exists(run.log); },
                          std::chrono::seconds(60)));
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    const QJsonArray contactsOnPhone = phone.dump(u"contacts"_qs);
    const QJsonArray mailOnPhone = phone.dump(u"email"_qs);
    const QJsonArray book = addressBook();
    const QByteArray mail = inbox();
    ASSERT_FALSE(mailOnPhone.isEmpty());

    // Each store in turn is renamed, as when it was moved or its disk is not there.
    const QString data = platform::knownFolder(platform::Folder::LocalAppData);
    const std::pair<const char*, QString> stores[] = {
        {"address-book", data + u"/Address Book"_qs},
        {"mail", data + u"/Mail/Main Identity"_qs},
    };
    for (const auto& [name, place] : stores) {
        SCOPED_TRACE(name);
        const QString away = place + u".away"_qs;
        ASSERT_TRUE(QDir().rename(place, away));
        ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
        support::saveScreen(u"e2e-quenlo2-%1-gone"_qs.arg(QString::fromLatin1(name)));
        const QString failed = logTextOf(run.log);
        EXPECT_TRUE(failed.contains(place) && failed.contains(u"Put it back"_qs))
            << failed.toStdString();
        EXPECT_EQ(phone.dump(u"contacts"_qs), contactsOnPhone);
        EXPECT_EQ(phone.dump(u"email"_qs), mailOnPhone);
        EXPECT_FALSE(QFileInfo::exists(place)) << "the store was made anew";
        ASSERT_TRUE(QDir().rename(away, place));
    }

    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    EXPECT_EQ(phone.dump(u"contacts"_qs), contactsOnPhone);
    EXPECT_EQ(phone.dump(u"email"_qs), mailOnPhone);
    EXPECT_EQ(addressBook(), book);
    EXPECT_EQ(inbox(), mail);
}

/// The subject and body of each message in one folder of the mail client, as its dump tool reads
/// it.
std::map<QString, QString> mailBodies(const QString& folder)
{
    const QByteArray dump = support::run(u"vmail"_qs, {u"dump"_qs, folder}).output;
    std::map<QString, QString> bodies;
    for (const QJsonValue& message : QJsonDocument::fromJson(dump).array())
        bodies[message[u"subject"_qs].toString()] = message[u"body"_qs].toString();
    return bodies;
}

/// The subject and body of each mail of the phone in one of its folders.
std::map<QString, QString> phoneMailBodies(const support::VirtualPhone& phone,
                                           const QString& folder)
{
    std::map<QString, QString> bodies;
    for (const QJsonValue& mail : phone.dump(u"email"_qs)) {
        if (mail[u"folder"_qs].toString() == folder)
            bodies[mail[u"subject"_qs].toString()] = mail[u"body"_qs].toString();
    }
    return bodies;
}

TEST_F(Quenlo2Run, WithTheWizardsLimitsMailCrossesBothWaysAsItWasWrittenAndLaterRunsChangeNone)
{
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(2);
    phone.run(u"seed"_qs, {u"--mails"_qs, u"4"_qs});
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"2"_qs, u"--identity"_qs}).exitCode, 0);
    const std::map<QString, QString> written = {
        {u"Holiday"_qs, u"Soon"_qs},
        {u"Minutes"_qs, u"Line one\r\nLine two\r\n"_qs},
        {u"Grüße"_qs, u"Grüße aus Köln — 5 € = 1 \"quoted\"\r\n\r\n"_qs},
        {u"Long"_qs, QString(u"A line longer than any fold of the text part. "_qs).repeated(4)},
    };
    for (const auto& [subject, body] : written) {
        ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                             u"--subject"_qs, subject, u"--body"_qs, body})
                      .exitCode,
                  0);
    }
    ASSERT_EQ(mailBodies(u"inbox"_qs), written);
    const std::map<QString, QString> phoneInbox = phoneMailBodies(phone, u"Inbox"_qs);
    ASSERT_FALSE(phoneInbox.empty());

    FirstRun run;
    run.settings = makePartnership(phone, {}, [](ScriptedPages& pages) {
        pages.addressBook = true;
        pages.email = true;
    });
    ASSERT_FALSE(run.settings.isEmpty());
    editPartnership(run.settings, [](syncmodel::CSynchSetup& setup) {
        EXPECT_EQ(setup.GetMemoLimit(), 0) << "no longer the wizard's limits";
        EXPECT_NE(setup.GetBodyLimit(), 0);
    });
    run.log = run.settings + u".lml"_qs;
    QProcess& program = launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_TRUE(pressKeys(run.window, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(run.log); }, std::chrono::seconds(60)));
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-mail-both-ways"_qs);

    // The phone keeps each body without the white space at its ends.
    std::map<QString, QString> expectedOnPhone = phoneInbox;
    for (const auto& [subject, body] : written)
        expectedOnPhone[subject] = body.trimmed();
    EXPECT_EQ(phoneMailBodies(phone, u"Inbox"_qs), expectedOnPhone);
    // The computer holds each of the phone's bodies with the line ends of mail, none added.
    std::map<QString, QString> expectedOnPc = written;
    for (const auto& [subject, body] : phoneInbox)
        expectedOnPc[subject] = QString(body).replace(u"\n"_qs, u"\r\n"_qs);
    EXPECT_EQ(mailBodies(u"inbox"_qs), expectedOnPc);
    const QString logged = logTextOf(run.log);
    EXPECT_FALSE(logged.contains(u"Message Not Processed"_qs)) << logged.toStdString();

    // A run that finds nothing changed writes neither side, and one that reads every mail afresh,
    // as after the e-mail settings were widened, changes no message of either and saves none again.
    const QString inboxFolder =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity/Inbox"_qs;
    const std::map<QString, QDateTime> messageFiles = filesOf(inboxFolder);
    ASSERT_EQ(messageFiles.size(), expectedOnPc.size());
    const QByteArray inbox = support::run(u"vmail"_qs, {u"dump"_qs, u"inbox"_qs}).output;
    const QJsonArray mailOnPhone = phone.dump(u"email"_qs);
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    EXPECT_EQ(filesOf(inboxFolder), messageFiles);
    EXPECT_EQ(phone.dump(u"email"_qs), mailOnPhone);
    ASSERT_TRUE(ends(launch({u"/CloseOther"_qs})));
    ASSERT_TRUE(ends(program));
    editPartnership(run.settings, [](syncmodel::CSynchSetup& setup) {
        setup.GetResynchFlags()->ModifyNewSource(0x40, 0);
    });
    launch();
    run.window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(run.window.isEmpty());
    ASSERT_NO_FATAL_FAILURE(synchroniseAgain(run));
    support::saveScreen(u"e2e-quenlo2-mail-read-afresh"_qs);
    EXPECT_EQ(support::run(u"vmail"_qs, {u"dump"_qs, u"inbox"_qs}).output, inbox);
    EXPECT_EQ(filesOf(inboxFolder), messageFiles) << "a message saved again";
    EXPECT_EQ(phone.dump(u"email"_qs), mailOnPhone);
}

namespace {

/// Two contacts of the basic phone's own, whose names no other store here holds.
const QByteArray kBasicPhoneCards = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Forty;Basil\r\n"
                                    "TEL;CELL:+44 700 401\r\nEND:VCARD\r\n"
                                    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Forty;Clara\r\n"
                                    "TEL;CELL:+44 700 402\r\nEND:VCARD\r\n";

} // namespace

TEST_F(Quenlo2Run, OfTwoPhonesTheOneChosenInTheProgramIsTheOneThatItsPartnershipSynchronises)
{
    support::VirtualPhone smartphone(
        {u"--model"_qs, u"KV-500"_qs, u"--name"_qs, u"Ada's KV-500"_qs});
    support::VirtualPhone basic({u"--model"_qs, u"KV-40"_qs, u"--name"_qs, u"Basic KV-40"_qs});
    smartphone.select();
    smartphone.seed(3);
    basic.importData(u"vcf"_qs, kBasicPhoneCards);
    const QStringList smartphoneNames = phoneNames(smartphone);
    const QStringList basicNames = phoneNames(basic);
    ASSERT_EQ(basicNames.size(), 2);
    ScriptedPages pages;
    const QString basicSettings =
        MakePartnership(basic.serial(), u"KV-40"_qs, pages, quenlo2::kKindProprietary);
    ASSERT_FALSE(basicSettings.isEmpty());
    ASSERT_FALSE(makePartnership(smartphone).isEmpty());
    ASSERT_TRUE(QDir().mkpath(platform::knownFolder(platform::Folder::Contacts)));

    // The program asks which phone to use, the suite's own preselected: the user takes the other.
    launch();
    const QString chooser = waitForMainWindow(u"^Choose a phone$"_qs);
    ASSERT_FALSE(chooser.isEmpty());
    support::saveScreen(u"e2e-quenlo2-choose-the-basic-phone"_qs);
    ASSERT_TRUE(pressKeys(chooser, {u"Down"_qs, u"Return"_qs}));
    QString window = waitForMainWindow(u"^Quenlo2 - .*Basic KV-40"_qs);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    const QString basicLog = basicSettings + u".lml"_qs;
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(basicLog); }, std::chrono::seconds(60)));
    ASSERT_TRUE(support::waitUntilPainted(window)) << "the window shows the run's end";
    support::saveScreen(u"e2e-quenlo2-basic-phone-synchronised"_qs);
    EXPECT_EQ(desktopNames(), basicNames) << logTextOf(basicLog).toStdString();
    EXPECT_EQ(phoneNames(smartphone), smartphoneNames) << "the suite's phone was not touched";
    ASSERT_TRUE(endTheProgram());

    // Started again, the program offers the suite's phone first, and its partnership takes the
    // contacts that the basic phone gave the PC, which keeps its own.
    launch();
    const QString chooserAgain = waitForMainWindow(u"^Choose a phone$"_qs);
    ASSERT_FALSE(chooserAgain.isEmpty());
    ASSERT_TRUE(pressKeys(chooserAgain, {u"Return"_qs}));
    window = waitForMainWindow(u"^Quenlo2 - .*Ada's KV-500"_qs);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    QStringList everyone = smartphoneNames + basicNames;
    everyone.sort();
    EXPECT_TRUE(
        waitUntil([&] { return phoneNames(smartphone) == everyone; }, std::chrono::seconds(60)))
        << phoneNames(smartphone).join(u", "_qs).toStdString();
    EXPECT_TRUE(waitUntil([&] { return desktopNames() == everyone; }, std::chrono::seconds(60)));
    EXPECT_EQ(phoneNames(basic), basicNames) << "the basic phone was not touched";
    ASSERT_TRUE(support::waitUntilPainted(window)) << "the window shows the run's end";
    support::saveScreen(u"e2e-quenlo2-suite-phone-synchronised"_qs);
}

TEST_F(Quenlo2Run, APhoneUnpluggedWhileTheRunWritesThePcIsWhatTheWindowSaysStoppedIt)
{
    constexpr int kEachSide = 300;
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(kEachSide);
    const QString settings = makePartnership(phone);
    ASSERT_FALSE(settings.isEmpty());
    const QString log = settings + u".lml"_qs;
    const QString folder = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(
        support::run(u"vcontacts"_qs, {u"seed"_qs, folder, QString::number(kEachSide)}).exitCode,
        0);
    const auto contactFiles = [&] { return QDir(folder).entryList(QDir::Files).size(); };
    const qsizetype before = contactFiles();

    launch();
    const QString window = waitForMainWindow(u"^Quenlo2 - Kavrel .* connected$"_qs);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressKeys(window, {u"Return"_qs}));
    // The phone's contacts reach the PC while the PC's have still to reach the phone.
    ASSERT_TRUE(waitUntil([&] { return contactFiles() > before; }, std::chrono::seconds(60)));
    phone.unplug();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(log); }, std::chrono::seconds(60)));
    ASSERT_TRUE(support::waitUntilPainted(window)) << "the window shows the run's end";
    support::saveScreen(u"e2e-quenlo2-unplugged-mid-run"_qs);
    const QString logText = logTextOf(log);
    EXPECT_TRUE(logText.contains(u"The connection to the phone was lost during the "
                                 "synchronisation."_qs))
        << logText.toStdString();
    EXPECT_FALSE(logText.contains(u"did not finish"_qs))
        << "the lost phone is why the run stopped: " << logText.toStdString();
}
