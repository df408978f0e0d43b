#include "killing.h"

#include "roundtrip.h"

#include "phonetransport.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "virtualphone/core/phonestore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace killing {
namespace {

using roundtrip::Content;
using roundtrip::PcStore;
using roundtrip::Store;

/// The longest that one run of the test's few dozen items may take on a loaded machine.
constexpr int kRunMilliseconds = 300'000;

/// A stage of this many reports is killed in its middle too.
constexpr qsizetype kLongStage = 8;
/// The most moments of reports that a leg is killed at; the start of every stage is one of them
/// whatever their number.
constexpr std::size_t kMostReportMoments = 14;

/// Of a leg killed at every write into the PC store, the most writes into the phone, and into
/// the partnership, that it is killed at: enough for every write of a partnership with a phone
/// without SyncML and every change of file in a SyncML phone's store, and a spread of the rest.
constexpr std::size_t kMostOwnWrites = 32;

/// How often a run whose phone is to be cut is looked at: whether the phone holds a call.
constexpr int kCutPollMilliseconds = 20;

/// What a run says of an item that a store holds and that it could not read.
const QString kUnreadItem = u"could not be read, so it was"_qs;

/// The phone's own items beside those that its user imported.
constexpr int kSeeded = 12;

/// What each side's user holds before the first run: files of the corpus, joined.
const QStringList kPcCards = {u"mapping.vcf"_qs, u"scripts.vcf"_qs, u"rows.vcf"_qs, u"desk.vcf"_qs};
const QStringList kPhoneCards = {u"addresses.vcf"_qs, u"numbers.vcf"_qs, u"kinds.vcf"_qs};
const QStringList kPcCalendars = {u"wide.ics"_qs, u"todos.ics"_qs, u"alarms.ics"_qs,
                                  u"recurrence.ics"_qs};
const QStringList kPhoneCalendars = {u"phone.vcs"_qs};

/// The phone's entries that its user changes between the runs of the edited leg, beside its
/// first: a weekly series with days left out, its open to-do and its done one.
const QString kPhoneSeries = u"Weekly on the phone"_qs;
const QString kPhoneOpenToDo = u"Call the harbour"_qs;
const QString kPhoneDoneToDo = u"Pay the harbour dues"_qs;

/// The PC's series whose occurrence its user moves, and that occurrence's distance from its
/// first, in days: one that takes place, neither left out nor moved already.
const QString kPcSeries = u"Daily with exceptions"_qs;
constexpr int kMovedDay = 5;

/// What the users give the items that they change between the runs of the edited leg.
const QString kChangedOnThePc = u"Changed on the PC before the run"_qs;

QString corpusFolder()
{
    const QString folder = support::scratchPath(u"corpus"_qs);
    if (QFileInfo::exists(folder + u"/wide.ics"_qs))
        return folder;
    const support::Finished made =
        support::runPython(u"import runpy, sys\nsys.argv = sys.argv[1:]\n"
                           "runpy.run_path(sys.argv[0], run_name='__main__')\n"_qs,
                           {QStringLiteral(KILLS_CORPUS_MAKER), folder});
    EXPECT_EQ(made.exitCode, 0) << support::describeEnding(made) << ": " << made.errors.constData();
    return folder;
}

/// The cards of the files, one after another.
QByteArray joinedCards(const QStringList& names)
{
    QByteArray cards;
    for (const QString& name : names)
        cards += support::readFile(QDir(corpusFolder()).filePath(name));
    return cards;
}

/// The entries of the calendar files in the frame of the first.
QByteArray joinedCalendars(const QStringList& names)
{
    QByteArray head;
    QByteArray entries;
    for (const QString& name : names) {
        const QByteArray calendar = support::readFile(QDir(corpusFolder()).filePath(name));
        qsizetype first = calendar.size();
        for (const char* kind : {"BEGIN:VEVENT", "BEGIN:VTODO", "BEGIN:VJOURNAL"}) {
            const qsizetype at = calendar.indexOf(kind);
            if (at >= 0)
                first = std::min(first, at);
        }
        if (head.isEmpty())
            head = calendar.left(first);
        entries += calendar.mid(first, calendar.lastIndexOf("END:VCALENDAR") - first);
    }
    return head + entries + "END:VCALENDAR\r\n";
}

QString pcInput(Content content)
{
    if (content == Content::Contacts)
        return support::writeFile(support::scratchPath(u"input/pc.vcf"_qs), joinedCards(kPcCards));
    return support::writeFile(support::scratchPath(u"input/pc.ics"_qs),
                              joinedCalendars(kPcCalendars));
}

/// A vCalendar 1.0 to-do due `days` after `today`, done or still open as the phone writes it.
QByteArray phoneToDo(const QString& summary, const QDate& today, int days, bool done)
{
    const QByteArray day = today.addDays(days).toString(u"yyyyMMdd"_qs).toLatin1();
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:" + summary.toUtf8()
           + "\r\nDUE:" + day + "T170000Z\r\nPRIORITY:2\r\nSTATUS:"
           + (done ? "COMPLETED" : "NEEDS ACTION") + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

} // namespace

QString phoneUsersItems(Content content, const QDate& day)
{
    if (content == Content::Contacts) {
        return support::writeFile(support::scratchPath(u"input/phone.vcf"_qs),
                                  joinedCards(kPhoneCards));
    }
    return support::writeFile(support::scratchPath(u"input/phone.vcs"_qs),
                              support::readFile(QDir(corpusFolder()).filePath(kPhoneCalendars[0]))
                                  + phoneToDo(kPhoneDoneToDo, day, 4, true));
}

namespace {

/// The entry of the summary in what the phone exports, each entry in a VCALENDAR of its own;
/// empty without one.
QByteArray exportedEntry(const QByteArray& exported, const QString& summary)
{
    const qsizetype at = exported.indexOf("SUMMARY:" + summary.toUtf8() + "\r\n");
    if (at < 0)
        return {};
    const qsizetype begin = exported.lastIndexOf("BEGIN:VCALENDAR", at);
    const QByteArray end = "END:VCALENDAR\r\n";
    const qsizetype stop = exported.indexOf(end, at);
    return begin < 0 || stop < 0 ? QByteArray() : exported.mid(begin, stop + end.size() - begin);
}

/// The series left out on one more day: the week after the last day that it leaves out.
QByteArray oneMoreDayLeftOut(const QByteArray& entry)
{
    static const QRegularExpression kLeftOut(u"EXDATE:([^\\r]*)\\r\\n"_qs);
    const QRegularExpressionMatch leftOut = kLeftOut.match(QString::fromUtf8(entry));
    if (!leftOut.hasMatch())
        return entry;
    const QString last = leftOut.captured(1).split(u';').constLast();
    // Read in UTC from the start: on the PC's clock a time within the hour that it skips is none.
    const QDateTime day(QDate::fromString(last.left(8), u"yyyyMMdd"_qs),
                        QTime::fromString(last.mid(9, 6), u"HHmmss"_qs), QTimeZone::utc());
    const QString more = day.addDays(7).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
    QByteArray changed = entry;
    return changed.replace(leftOut.captured(0).toUtf8(),
                           u"EXDATE:%1;%2\r\n"_qs.arg(leftOut.captured(1), more).toUtf8());
}

/// The to-do done, or open again.
QByteArray markedDone(const QByteArray& entry, bool done)
{
    QByteArray changed = entry;
    return done ? changed.replace("STATUS:NEEDS ACTION\r\n", "STATUS:COMPLETED\r\n")
                : changed.replace("STATUS:COMPLETED\r\n", "STATUS:NEEDS ACTION\r\n");
}

/// The phone's stores of the content, as its sync agent names them.
QStringList phoneStoresOf(Content content)
{
    if (content == Content::Contacts)
        return {u"Contacts"_qs};
    return {u"Calendar"_qs, u"Notes"_qs};
}

QString suffixOf(Content content, bool phone)
{
    if (content == Content::Contacts)
        return u".vcf"_qs;
    return phone ? u".vcs"_qs : u".ics"_qs;
}

} // namespace

namespace {

QString dumpNameOf(Content content)
{
    return content == Content::Contacts ? u"contacts"_qs : u"calendar"_qs;
}

/// Whether the phone's item, as its dump gives it, is one of a series.
bool isSeries(const QJsonObject& item)
{
    return item.value(u"recurrence"_qs).toObject().value(u"type"_qs).toInt() != 0;
}

/// Whether the phone's own item, as its dump gives it, is one that every PC store holds from
/// either phone: a contact, or a calendar's meeting, where a reminder of a phone without SyncML
/// reaches none.
bool reachesEveryPcStore(const QJsonObject& item)
{
    constexpr int kMeeting = 1;
    return !item.contains(u"type"_qs) || item.value(u"type"_qs).toInt() == kMeeting;
}

} // namespace

Scenario::Scenario(const KillPath& path, const QDate& day)
    : m_path(path)
    , m_day(day)
    , m_model(QString::fromUtf16(path.model))
    , m_phone({u"--model"_qs, m_model})
    , m_store(path.store, path.content, 1)
{}

QString Scenario::prepare()
{
    m_phone.set({u"syncml"_qs, u"max-object-size"_qs, u"1048576"_qs});
    const bool contacts = m_path.content == Content::Contacts;
    m_phone.seed(contacts ? kSeeded : 0, 0, contacts ? 0 : kSeeded);
    if (!m_phone.importFiles({phoneUsersItems(m_path.content, m_day)}))
        return u"the phone refused its user's items"_qs;
    m_ownItems = m_phone.dump(dumpNameOf(m_path.content)).size();
    if (!m_store.fill(pcInput(m_path.content)))
        return u"the PC store cannot take its user's items"_qs;
    PhoneLink link(m_model, m_phone.serial());
    if (!link.connectPhone())
        return u"the phone cannot be connected"_qs;
    m_settings = roundtrip::partnershipWith(link, m_store);
    return m_settings.isEmpty() ? u"the wizard made no partnership"_qs : QString();
}

QString Scenario::placesOfWrites() const
{
    QStringList lines;
    lines << u"%1 %2"_qs.arg(int(Place::Partnership)).arg(QFileInfo(m_settings).path());
    for (const QString& place : m_store.savedPlaces())
        lines << u"%1 %2"_qs.arg(int(Place::PcStore)).arg(place);
    lines << u"%1 %2"_qs.arg(int(Place::Phone)).arg(virtualphone::phoneFolder(m_phone.serial()));
    return lines.join(u'\n');
}

QProcessEnvironment Scenario::killingAt(const std::optional<Moment>& moment, const QString& counts,
                                        const QString& order, const QString& files,
                                        const QString& reports) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    support::preloadKillPoint(environment);
    environment.insert(u"KAVREL_KILL_PLACES"_qs, placesOfWrites());
    if (!moment) {
        environment.insert(u"KAVREL_KILL_COUNTS"_qs, counts);
        environment.insert(u"KAVREL_KILL_ORDER"_qs, order);
        environment.insert(u"KAVREL_KILL_FILES"_qs, files);
        environment.insert(u"KAVREL_KILL_REPORTS"_qs, reports);
    } else if (moment->report) {
        environment.insert(u"KAVREL_KILL_AT_REPORT"_qs, QString::number(moment->nth));
    } else if (moment->afterPlace) {
        environment.insert(u"KAVREL_KILL_AT"_qs, u"* %1"_qs.arg(moment->nth));
    } else {
        environment.insert(u"KAVREL_KILL_AT"_qs,
                           u"%1 %2"_qs.arg(int(moment->place)).arg(moment->nth));
    }
    return environment;
}

void Scenario::startRun(QProcess& run, const QProcessEnvironment& environment) const
{
    run.setProcessEnvironment(environment);
    run.setProgram(QCoreApplication::applicationDirPath() + u"/sync-once"_qs);
    run.setArguments({m_model, m_phone.serial(), m_settings});
    run.start();
}

RunOutcome Scenario::finishRun(QProcess& run) const
{
    RunOutcome outcome;
    if (run.state() != QProcess::NotRunning && !run.waitForFinished(kRunMilliseconds)) {
        run.kill();
        run.waitForFinished();
        outcome.output = u"the run did not end\n"_qs;
        return outcome;
    }
    outcome.output = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    for (const QString& line : outcome.output.split(u'\n')) {
        if (line.contains(kUnreadItem))
            m_unreadItems << line;
    }
    outcome.killed = run.exitStatus() == QProcess::CrashExit;
    outcome.succeeded = !outcome.killed && run.exitCode() == 0;
    return outcome;
}

RunOutcome Scenario::run(const QProcessEnvironment& environment) const
{
    QProcess run;
    startRun(run, environment);
    return finishRun(run);
}

RunOutcome Scenario::runCutAt(long nth, bool* cut) const
{
    // From its `nth` call on, whatever it is, the phone holds every call until it is unplugged,
    // which fails each as a link that was lost.
    m_phone.fault({u"hang"_qs, u"--nth"_qs, QString::number(nth)});
    QProcess run;
    startRun(run, QProcessEnvironment::systemEnvironment());
    const auto isHolding = [this] {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        return state && !state->faults.hanging.isEmpty();
    };
    *cut = false;
    QElapsedTimer running;
    running.start();
    while (!run.waitForFinished(kCutPollMilliseconds) && running.elapsed() < kRunMilliseconds) {
        if (isHolding()) {
            m_phone.unplug();
            *cut = true;
            break;
        }
    }
    const RunOutcome outcome = finishRun(run);
    m_phone.clearFaults();
    m_phone.plug();
    return outcome;
}

QString Scenario::runOnce(const QProcessEnvironment& environment, bool* killed) const
{
    const RunOutcome outcome = run(environment);
    if (killed)
        *killed = outcome.killed;
    if (outcome.succeeded || (killed && outcome.killed))
        return {};
    return u"a run failed:\n"_qs + outcome.output;
}

void Scenario::changeFirstPhoneItem() const
{
    const bool contacts = m_path.content == Content::Contacts;
    const QJsonArray items = m_phone.dump(dumpNameOf(m_path.content));
    const QByteArray day = m_day.addDays(3).toString(u"yyyyMMdd"_qs).toLatin1();
    const QByteArray changed =
        contacts ? QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Changed;Phone\r\n"
                              "TEL;CELL:+15550190\r\nEND:VCARD\r\n")
                 : "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Changed on the "
                   "phone\r\nDTSTART:"
                       + day + "T090000Z\r\nDTEND:" + day
                       + "T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QString suffix = contacts ? u"vcf"_qs : u"vcs"_qs;
    const QString file =
        support::writeFile(support::scratchPath(u"edit/item."_qs + suffix), changed);
    m_phone.run(u"edit"_qs, {items.first().toObject().value(u"uid"_qs).toString(), file});
}

QString Scenario::editBothSides() const
{
    if (const QString failure = m_store.editEveryItem(kChangedOnThePc); !failure.isEmpty())
        return u"the PC's user could not change the items: "_qs + failure;
    if (m_phone.dump(dumpNameOf(m_path.content)).isEmpty())
        return u"the phone holds nothing to change"_qs;
    changeFirstPhoneItem();
    const bool contacts = m_path.content == Content::Contacts;
    const QByteArray day = m_day.addDays(3).toString(u"yyyyMMdd"_qs).toLatin1();
    const QString suffix = contacts ? u"vcf"_qs : u"vcs"_qs;
    const QByteArray added =
        contacts ? QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Added;Later\r\n"
                              "TEL;WORK:+15550191\r\nEND:VCARD\r\n")
                 : "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Added on the "
                   "phone\r\nDUE:"
                       + day + "T170000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    m_phone.importData(suffix, added);
    if (contacts)
        return {};
    const std::pair<QString, std::function<QByteArray(const QByteArray&)>> changes[] = {
        {kPhoneSeries, oneMoreDayLeftOut},
        {kPhoneOpenToDo, [](const QByteArray& entry) { return markedDone(entry, true); }},
        {kPhoneDoneToDo, [](const QByteArray& entry) { return markedDone(entry, false); }},
    };
    for (const auto& [summary, change] : changes) {
        if (const QString failure = changePhoneEntry(summary, change); !failure.isEmpty())
            return failure;
    }
    return {};
}

QString Scenario::deleteOnThePhone() const
{
    const QJsonArray items = m_phone.dump(dumpNameOf(m_path.content));
    // The phone's own items come first, in the order of its user's import; the first run adds
    // the PC's after them in an order of its own, so one of those is chosen by what it holds.
    std::vector<QString> own;
    std::map<QByteArray, QString> fromThePc;
    for (qsizetype at = 1; at < items.size(); ++at) {
        QJsonObject item = items[at].toObject();
        if (isSeries(item))
            continue;
        const QString uid = item.take(u"uid"_qs).toString();
        item.remove(u"id"_qs);
        if (at >= m_ownItems)
            fromThePc.emplace(QJsonDocument(item).toJson(QJsonDocument::Compact), uid);
        else if (reachesEveryPcStore(item))
            own.push_back(uid);
    }
    if (own.empty() || fromThePc.empty())
        return u"the phone holds no item of each side's to delete"_qs;
    for (const QString& uid : {own.front(), fromThePc.begin()->second})
        m_phone.run(u"delete"_qs, {uid});
    changeFirstPhoneItem();
    return {};
}

QString Scenario::moveOccurrenceOnThePc() const
{
    return m_store.moveOccurrence(kPcSeries, kMovedDay);
}

QString Scenario::changePhoneEntry(const QString& summary,
                                   const std::function<QByteArray(const QByteArray&)>& change) const
{
    const QByteArray entry = exportedEntry(m_phone.run(u"export"_qs, {u"Calendar"_qs}), summary);
    QString uid;
    for (const QJsonValue& item : m_phone.dump(u"calendar"_qs)) {
        if (item.toObject().value(u"subject"_qs).toString() == summary)
            uid = item.toObject().value(u"uid"_qs).toString();
    }
    if (entry.isEmpty() || uid.isEmpty())
        return u"the phone holds no entry "_qs + summary;
    const QByteArray changed = change(entry);
    if (changed == entry)
        return u"the phone's user could not change the entry:\n"_qs + QString::fromUtf8(entry);
    const QString file = support::writeFile(support::scratchPath(u"edit/changed.vcs"_qs), changed);
    m_phone.run(u"edit"_qs, {uid, file});
    return {};
}

QString Scenario::dumpPc(const QString& stem) const
{
    const QString pc =
        support::scratchPath(u"sides/%1-pc%2"_qs.arg(stem, suffixOf(m_path.content, false)));
    const QString failure = m_store.dump(pc);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    return pc;
}

QString Scenario::dumpPhone(const QString& stem) const
{
    QByteArray items;
    for (const QString& store : phoneStoresOf(m_path.content))
        items += m_phone.run(u"export"_qs, {store});
    return support::writeFile(
        support::scratchPath(u"sides/%1-phone%2"_qs.arg(stem, suffixOf(m_path.content, true))),
        items);
}

std::pair<QString, QString> Scenario::dumpSides(const QString& stem) const
{
    return {dumpPc(stem), dumpPhone(stem)};
}

/// Both sides' items as readers that share no code with the suite read them.
Sides readSides(const std::pair<QString, QString>& files)
{
    const support::Finished read =
        support::runPython(QString::fromUtf8(support::readFile(QStringLiteral(KILLS_ITEMS_READER))),
                           {QStringLiteral(KILLS_READERS), files.first, files.second});
    EXPECT_EQ(read.exitCode, 0) << support::describeEnding(read) << ": " << read.errors.constData();
    const QJsonArray both = QJsonDocument::fromJson(read.output).array();
    Sides sides;
    for (const QJsonValue& item : both.at(0).toArray())
        sides.pc << item.toString();
    for (const QJsonValue& item : both.at(1).toArray())
        sides.phone << item.toString();
    return sides;
}

namespace {

std::array<long, kPlaces> readCounts(const QString& file)
{
    std::array<long, kPlaces> counts{};
    for (const QByteArray& line : support::readFile(file).split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        const int place = words.value(0).toInt();
        if (words.size() == 2 && place >= 0 && place < kPlaces)
            counts[std::size_t(place)] = words[1].toLong();
    }
    return counts;
}

QStringList readLines(const QString& file)
{
    QStringList lines = QString::fromUtf8(support::readFile(file)).split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList readStages(const QString& file)
{
    QStringList stages;
    for (const QByteArray& line : support::readFile(file).split('\n')) {
        if (!line.isEmpty())
            stages << QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
    }
    return stages;
}

/// The lines of `after` that `before` lacks, and those that it lost, for a failure's message.
QString changedLines(const QString& before, const QString& after)
{
    const QStringList old = QString::fromUtf8(support::readFile(before)).split(u"\r\n"_qs);
    const QStringList now = QString::fromUtf8(support::readFile(after)).split(u"\r\n"_qs);
    QString text;
    for (const QString& line : old) {
        if (!now.contains(line))
            text += u"- "_qs + line + u'\n';
    }
    for (const QString& line : now) {
        if (!old.contains(line))
            text += u"+ "_qs + line + u'\n';
    }
    return text;
}

/// A run with nothing changed since the last writes neither side.
QString expectQuietRun(const Scenario& scenario)
{
    const auto before = scenario.dumpSides(u"before"_qs);
    const QString output = scenario.runOnce(QProcessEnvironment::systemEnvironment());
    if (!output.isEmpty())
        return output;
    const auto after = scenario.dumpSides(u"after"_qs);
    if (support::readFile(after.first) != support::readFile(before.first)) {
        return u"a run with nothing changed wrote the PC store:\n"_qs
               + changedLines(before.first, after.first);
    }
    if (support::readFile(after.second) != support::readFile(before.second)) {
        return u"a run with nothing changed wrote the phone:\n"_qs
               + changedLines(before.second, after.second);
    }
    return {};
}

/// After the phone's user deleted two items and changed a third, each side holds two fewer.
QString expectTwoFewer(const Sides& before, const Sides& after)
{
    if (after.pc.size() == before.pc.size() - 2 && after.phone.size() == before.phone.size() - 2)
        return {};
    return u"after the phone's user deleted two items, the PC store holds %1 of %2 and the phone "
           "%3 of %4"_qs.arg(after.pc.size())
               .arg(before.pc.size())
               .arg(after.phone.size())
               .arg(before.phone.size());
}

/// What the users change between the first run and the killable one of the leg.
QString changeBetweenRuns(const Scenario& scenario, Leg leg)
{
    switch (leg) {
    case Leg::Edited:
        return scenario.editBothSides();
    case Leg::PhoneDeletions:
        return scenario.deleteOnThePhone();
    case Leg::PcOccurrenceMove:
        return scenario.moveOccurrenceOnThePc();
    case Leg::First:
        break;
    }
    return {};
}

Outcome failed(const QString& text, bool killed = false)
{
    Outcome outcome;
    outcome.failure = true;
    outcome.text = text;
    outcome.killed = killed;
    return outcome;
}

} // namespace

std::vector<KillPath> killPaths()
{
    std::vector<KillPath> paths;
    for (const char16_t* model : {u"KV-500", u"KV-40"}) {
        paths.push_back({Store::WindowsContacts, Content::Contacts, model, "WindowsContacts"});
        paths.push_back({Store::AddressBook, Content::Contacts, model, "AddressBook"});
        paths.push_back({Store::Outlook, Content::Contacts, model, "OutlookContacts"});
        paths.push_back({Store::Notes, Content::Contacts, model, "NotesContacts"});
        paths.push_back({Store::Organizer, Content::Contacts, model, "OrganizerContacts"});
        paths.push_back({Store::WindowsCalendar, Content::Calendar, model, "WindowsCalendar"});
        paths.push_back({Store::Outlook, Content::Calendar, model, "OutlookCalendar"});
        paths.push_back({Store::Notes, Content::Calendar, model, "NotesCalendar"});
        paths.push_back({Store::Organizer, Content::Calendar, model, "OrganizerCalendar"});
    }
    return paths;
}

std::string testName(const KillPath& path)
{
    QString model = QString::fromUtf16(path.model);
    model.remove(u'-');
    return std::string(path.name) + "With" + model.toStdString();
}

std::string testName(const KillPath& path, Leg leg)
{
    static const char* const suffixes[] = {"_FirstRun", "_AfterEdits", "_AfterPhoneDeletions",
                                           "_AfterAnOccurrenceMovedOnThePc"};
    return testName(path) + suffixes[int(leg)];
}

QString Moment::describe() const
{
    if (phoneCut > 0)
        return u"the phone unplugged at the run's call %1 of it"_qs.arg(phoneCut);
    if (report)
        return u"killed at report %1 (%2)"_qs.arg(nth).arg(stage);
    static const char* const places[] = {"the PC store", "the phone", "the partnership"};
    const QString name = QString::fromLatin1(places[int(place)]);
    if (afterPlace)
        return u"killed at change %1, the first after the last into %2"_qs.arg(nth).arg(name);
    return u"killed halfway through write %1 into %2"_qs.arg(nth).arg(name);
}

namespace {

/// Whether the change between the runs is one that the unkilled run shows on the sides it
/// leaves, beside those of the first run.
bool isCheckedOnTheSides(Leg leg)
{
    return leg == Leg::PhoneDeletions || leg == Leg::PcOccurrenceMove;
}

/// The users' change between the runs reached the other side: an empty string, or what went
/// wrong.
QString expectCarried(Leg leg, const Sides& before, const Sides& after)
{
    if (leg == Leg::PhoneDeletions)
        return expectTwoFewer(before, after);
    if (leg == Leg::PcOccurrenceMove && after.phone == before.phone)
        return u"the moved occurrence did not reach the phone"_qs;
    return {};
}

/// The run that may be killed, or whose phone may be cut, at the moment; without one it is
/// counted into the files that `outcome` is filled from. An empty string, or what went wrong.
QString runKillable(const Scenario& scenario, const std::optional<Moment>& moment, Outcome& outcome)
{
    if (moment && moment->phoneCut > 0) {
        const RunOutcome cut = scenario.runCutAt(moment->phoneCut, &outcome.killed);
        if (cut.killed)
            return u"the run whose phone was cut crashed:\n"_qs + cut.output;
        if (outcome.killed && cut.succeeded)
            return u"the run whose phone was cut succeeded:\n"_qs + cut.output;
        if (!outcome.killed && !cut.succeeded)
            return u"the run ended before the cut and failed:\n"_qs + cut.output;
        return {};
    }
    const QString counts = support::scratchPath(u"counts.txt"_qs);
    const QString order = support::scratchPath(u"order.txt"_qs);
    const QString files = support::scratchPath(u"files.txt"_qs);
    const QString reports = support::scratchPath(u"reports.txt"_qs);
    const QString killable =
        scenario.runOnce(scenario.killingAt(moment, counts, order, files, reports),
                         moment ? &outcome.killed : nullptr);
    if (!killable.isEmpty())
        return u"the run that might be killed: "_qs + killable;
    if (!moment) {
        outcome.writes = readCounts(counts);
        outcome.orderOfChanges = support::readFile(order);
        outcome.filesOfChanges = readLines(files);
        outcome.stagesAtReports = readStages(reports);
    }
    return {};
}

} // namespace

Outcome runScenario(const KillPath& path, Leg leg, const std::optional<Moment>& moment,
                    const QDate& day)
{
    Scenario scenario(path, day);
    if (const QString failure = scenario.prepare(); !failure.isEmpty())
        return failed(failure);
    Sides beforeTheChange;
    if (leg != Leg::First) {
        if (const QString failure = scenario.runOnce(QProcessEnvironment::systemEnvironment());
            !failure.isEmpty())
            return failed(u"the first run: "_qs + failure);
        if (isCheckedOnTheSides(leg) && !moment)
            beforeTheChange = readSides(scenario.dumpSides(u"first"_qs));
        if (const QString failure = changeBetweenRuns(scenario, leg); !failure.isEmpty())
            return failed(failure);
    }

    Outcome outcome;
    if (const QString failure = runKillable(scenario, moment, outcome); !failure.isEmpty())
        return failed(failure);
    if (moment) {
        if (const QString failure = scenario.runOnce(QProcessEnvironment::systemEnvironment());
            !failure.isEmpty())
            return failed(u"the run after the kill: "_qs + failure, outcome.killed);
    }
    if (const QString failure = expectQuietRun(scenario); !failure.isEmpty())
        return failed(failure, outcome.killed);
    // Nothing damages the stores of an unkilled leg: each item that they hold reads.
    if (!moment && !scenario.unreadItems().isEmpty())
        return failed(u"an unkilled run could not read items that it found:\n"_qs
                      + scenario.unreadItems().join(u'\n'));
    outcome.sides = readSides(scenario.dumpSides(u"settled"_qs));
    if (isCheckedOnTheSides(leg) && !moment) {
        if (const QString failure = expectCarried(leg, beforeTheChange, outcome.sides);
            !failure.isEmpty())
            return failed(failure);
    }
    return outcome;
}

namespace {

/// Evenly over the items, the first and the last kept: at most `most` of them.
template<typename Item>
std::vector<Item> evenlyChosen(const std::vector<Item>& items, std::size_t most)
{
    if (items.size() <= most)
        return items;
    std::vector<Item> chosen;
    if (most == 1)
        chosen.push_back(items.front());
    for (std::size_t at = 0; most > 1 && at < most; ++at)
        chosen.push_back(items[at * (items.size() - 1) / (most - 1)]);
    return chosen;
}

/// The first report of each stage that the run showed, and, with `withMiddles` and as far as the
/// room allows, the middle one of a long stage.
std::vector<Moment> reportMoments(const QStringList& stages, bool withMiddles)
{
    std::vector<Moment> moments;
    std::vector<Moment> middles;
    for (qsizetype first = 0; first < stages.size();) {
        qsizetype end = first;
        while (end < stages.size() && stages[end] == stages[first])
            ++end;
        moments.push_back({true, Place::PcStore, long(first + 1), false, stages[first]});
        if (withMiddles && end - first >= kLongStage) {
            middles.push_back(
                {true, Place::PcStore, long((first + end) / 2 + 1), false, stages[first]});
        }
        first = end;
    }
    const std::size_t room =
        moments.size() < kMostReportMoments ? kMostReportMoments - moments.size() : 0;
    for (const Moment& middle : evenlyChosen(middles, room))
        moments.push_back(middle);
    std::ranges::sort(moments, {}, &Moment::nth);
    return moments;
}

/// Of the run's writes into the place, the first and the last of each run of them into one file
/// that no other change comes between, counted from 1 as the place's writes: the writes between
/// them leave every file as one of the two does, but for how much of that file is written. Where
/// the run did not say which file each change was to, every write.
std::vector<long> fileChangesOf(Place place, const Outcome& unkilled)
{
    const QByteArray& order = unkilled.orderOfChanges;
    const QStringList& files = unkilled.filesOfChanges;
    const bool namesFiles = files.size() == order.size();
    const char digit = char('0' + int(place));
    const auto sameFile = [&](qsizetype a, qsizetype b) {
        return namesFiles && b >= 0 && b < order.size() && order[b] == digit
               && files[a] == files[b];
    };
    std::vector<long> chosen;
    long nth = 0;
    for (qsizetype at = 0; at < order.size(); ++at) {
        if (order[at] != digit)
            continue;
        ++nth;
        if (!sameFile(at, at - 1) || !sameFile(at, at + 1))
            chosen.push_back(nth);
    }
    return chosen;
}

/// The first, middle and last write into the place; with `every`, each write into the PC store,
/// and of the phone's and the partnership's, whose stores write many pages and records of their
/// files for one change, those of `fileChangesOf`, or `kMostOwnWrites` of them evenly chosen.
std::set<long> chosenWrites(Place place, const Outcome& unkilled, bool every)
{
    const long written = unkilled.writes[std::size_t(place)];
    if (written == 0)
        return {};
    if (!every)
        return {1, (written + 1) / 2, written};
    std::set<long> chosen;
    if (place == Place::PcStore) {
        for (long nth = 1; nth <= written; ++nth)
            chosen.insert(nth);
        return chosen;
    }
    for (const long nth : evenlyChosen(fileChangesOf(place, unkilled), kMostOwnWrites))
        chosen.insert(nth);
    return chosen;
}

/// The change that follows the last one of `place`, where it is not a write that the run is
/// killed at anyway.
std::optional<Moment> firstChangeAfter(Place place, const Outcome& unkilled, bool everyWrite)
{
    const QByteArray& order = unkilled.orderOfChanges;
    const char digit = char('0' + int(place));
    const qsizetype last = order.lastIndexOf(digit);
    if (last < 0 || last + 1 >= order.size())
        return std::nullopt;
    const char next = order[last + 1];
    const long ofItsPlace = long(order.left(last + 2).count(next));
    const int nextPlace = next - '0';
    if (nextPlace >= 0 && nextPlace < kPlaces
        && chosenWrites(Place(nextPlace), unkilled, everyWrite).contains(ofItsPlace))
        return std::nullopt;
    return Moment{false, place, long(last + 2), true, {}};
}

} // namespace

std::vector<Moment> momentsOf(const Outcome& unkilled, bool everyWrite)
{
    std::vector<Moment> moments = reportMoments(unkilled.stagesAtReports, !everyWrite);
    for (int place = 0; place < kPlaces; ++place) {
        for (const long nth : chosenWrites(Place(place), unkilled, everyWrite))
            moments.push_back({false, Place(place), nth, false, {}});
    }
    for (const Place place : {Place::PcStore, Place::Phone}) {
        if (const std::optional<Moment> moment = firstChangeAfter(place, unkilled, everyWrite))
            moments.push_back(*moment);
    }
    return moments;
}

void expectSameItems(const QStringList& expected, const QStringList& found, const char* side)
{
    if (expected == found)
        return;
    std::multiset<QString> missing(expected.begin(), expected.end());
    std::multiset<QString> extra;
    for (const QString& item : found) {
        const auto at = missing.find(item);
        if (at != missing.end())
            missing.erase(at);
        else
            extra.insert(item);
    }
    QString text;
    for (const QString& item : missing)
        text += u"missing:\n"_qs + item + u'\n';
    for (const QString& item : extra)
        text += u"not in the unkilled run, or more often:\n"_qs + item + u'\n';
    ADD_FAILURE() << side << " differs from what an unkilled run leaves it:\n"
                  << text.toStdString();
}

} // namespace killing
