// A run of the engine that writes a phone's new series into the mail database, in a process of its
// own killed halfway through each change of the database's files in turn. The next run must read
// nothing of the series or the series whole: an entry of its first day alone is not what the
// phone holds, so that the next run writes the series again beside it, or takes it for the series
// and loses the repeats. Nor may the next run leave a series' parent that no entry refers to,
// which would stay in the database for ever, or an entry whose alarm the alarm view does not
// hold, which would never go off.

#include "enginefixture.h"

#include "notes/store/database.h"
#include "notes/store/datafolder.h"
#include "notes/store/seed.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

using namespace notestest;

namespace {

constexpr std::int16_t kApt = 0;
constexpr std::int16_t kAnn = 2;
constexpr std::int16_t kTod = 3;
constexpr std::int16_t kSrc = 0;
constexpr std::int16_t kAdd = 1;
constexpr std::int16_t kReplace = 2;
constexpr std::int16_t kDelete = 3;
constexpr int kLongestRunMilliseconds = 120000;
/// The group under which the changes of the mail database's files are counted.
const QString kMailGroup = u"0"_qs;

struct Series
{
    std::int16_t dataType;
    /// The record of the phone, with %1 for its summary.
    QString record;
    /// The rule of the phone's change of the series.
    QString changedRule;
};

QString dayOf(int offset)
{
    return QDate::currentDate().addDays(offset).toString(u"yyyyMMdd"_qs);
}

/// A monthly meeting with an alarm, begun some days ago, a yearly anniversary in a few days and a
/// weekly to-do with an alarm.
std::vector<Series> phoneSeries()
{
    const QString wrap = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:%3\r\nSUMMARY:%1\r\n%2"
                         "END:%3\r\nEND:VCALENDAR\r\n"_qs;
    const QString meeting =
        u"DTSTART:%1T190000\r\nDTEND:%1T210000\r\nAALARM:%1T184500\r\nRRULE:MD1 #12\r\n"_qs.arg(
            dayOf(-17));
    const QDate birthday = QDate::currentDate().addDays(3);
    const QString anniversary =
        u"DTSTART:%1T000000\r\nDTEND:%1T000000\r\nRRULE:YM1 %2 #5\r\n"_qs.arg(dayOf(3)).arg(
            birthday.month());
    const QString todo = u"DUE:%1T170000\r\nAALARM:%1T163000\r\nRRULE:W1 #4\r\n"_qs.arg(dayOf(2));
    return {{kApt, wrap.arg(u"%1"_qs, meeting, u"VEVENT"_qs), u"MD1 #6"_qs},
            {kAnn, wrap.arg(u"%1"_qs, anniversary, u"VEVENT"_qs),
             u"YM1 %1 #3"_qs.arg(birthday.month())},
            {kTod, wrap.arg(u"%1"_qs, todo, u"VTODO"_qs), u"W1 #2"_qs}};
}

/// The series' record with that summary, naming the entry `uid` when it is given, with the rule
/// `rule` when it is given.
QString recordOf(const Series& series, const QString& summary, const QString& uid = {},
                 const QString& rule = {})
{
    QString record = series.record.arg(summary);
    if (!uid.isEmpty())
        record.replace(u"\r\nSUMMARY:"_qs, u"\r\nUID:%1\r\nSUMMARY:"_qs.arg(uid));
    if (!rule.isEmpty())
        record.replace(QRegularExpression(u"\r\nRRULE:[^\r]*"_qs), u"\r\nRRULE:"_qs + rule);
    return record;
}

class SeriesKill : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const auto ini = notesstore::NotesIni::read(iniPath());
        ASSERT_TRUE(notesstore::seedDataFolder(*ini, {0, 0, 0, 0}, QDate::currentDate()));
        enable((1u << kApt) | (1u << kAnn) | (1u << kTod));
        m_mainFile =
            support::writeFile(u"main.settings"_qs, support::bytesOf(m_mainSettings.get()));
        m_notesFile =
            support::writeFile(u"notes.settings"_qs, support::bytesOf(m_notesSettings.get()));
    }

    /// A run that writes the phone's record with the action, killed at the Nth change of the
    /// mail database's files, or counting them into `counts` without a kill: whether it was
    /// killed.
    bool runKilledAt(std::int16_t dataType, std::int16_t action, const QString& text, long nth,
                     const QString& counts = {}) const
    {
        const QString record = support::writeFile(u"series.vcs"_qs, text.toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        support::preloadKillPoint(environment);
        environment.insert(u"KAVREL_KILL_PLACES"_qs,
                           kMailGroup + u' ' + dataFolder() + u"/mail.nsf"_qs);
        if (counts.isEmpty())
            environment.insert(u"KAVREL_KILL_AT"_qs, kMailGroup + u' ' + QString::number(nth));
        else
            environment.insert(u"KAVREL_KILL_COUNTS"_qs, counts);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationDirPath() + u"/notes_engine_run"_qs,
                  {m_mainFile, m_notesFile, u"--type=%1"_qs.arg(dataType),
                   u"--action=%1"_qs.arg(action), record});
        EXPECT_TRUE(run.waitForStarted());
        run.closeWriteChannel();
        EXPECT_TRUE(run.waitForFinished(kLongestRunMilliseconds));
        const bool killed = run.exitStatus() == QProcess::CrashExit;
        EXPECT_TRUE(killed || run.exitCode() == 0)
            << run.readAllStandardOutput().data() << run.readAllStandardError().data();
        return killed;
    }

    /// How many changes of the mail database's files a run that writes the record makes.
    long changesOf(std::int16_t dataType, std::int16_t action, const QString& text) const
    {
        const QString counts = support::scratchPath(u"counts.txt"_qs);
        EXPECT_FALSE(runKilledAt(dataType, action, text, 0, counts));
        for (const QByteArray& line : support::readFile(counts).split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 2 && words[0] == kMailGroup.toLatin1())
                return words[1].toLong();
        }
        return 0;
    }

    /// The phone's series written as a new entry by a run that is not killed: its UID.
    QString added(const Series& series, const QString& summary)
    {
        changesOf(series.dataType, kAdd, recordOf(series, summary));
        return valuesRead(series.dataType, summary, u"UID"_qs).value(0);
    }

    /// The entries of the summary as the next run reads them: the value of the property of each,
    /// empty for one without it.
    QStringList valuesRead(std::int16_t dataType, const QString& summary, const QString& name)
    {
        initialise();
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(readPass(dataType, kSrc), 0) << m_sink->reports.join(u'\n').toStdString();
        EXPECT_EQ(close(), 0);
        QStringList values;
        static const QRegularExpression entry(u"BEGIN:(VEVENT|VTODO)\r\n.*?END:\\1"_qs,
                                              QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression value(u"\r\n%1:([^\r]*)"_qs.arg(name));
        for (const auto& match : entry.globalMatch(QString::fromUtf8(read))) {
            const QString text = match.captured();
            if (text.contains(u"\r\nSUMMARY:"_qs + summary + u"\r\n"_qs))
                values << value.match(text).captured(1);
        }
        return values;
    }

    /// The rule of each entry of the summary as the next run reads them, empty for one that
    /// does not repeat.
    QStringList rulesRead(std::int16_t dataType, const QString& summary)
    {
        return valuesRead(dataType, summary, u"RRULE"_qs);
    }

    /// What a run cut short must not leave behind it in the mail database: the parents that
    /// no entry refers to, and the entries whose alarm the alarm view does not hold, each by
    /// its subject.
    struct Leftovers
    {
        QStringList unreferencedParents;
        QStringList unfiledAlarms;
    };

    Leftovers leftovers() const
    {
        Leftovers left;
        auto opened = notesstore::Database::open(dataFolder() + u"/mail.nsf"_qs);
        const auto* database = std::get_if<std::shared_ptr<notesstore::Database>>(&opened);
        EXPECT_TRUE(database);
        if (!database)
            return left;
        const auto& notes = (*database)->notes();
        const notesstore::Note* view = (*database)->findDesign("($Alarms)", notes::NOTE_CLASS_VIEW);
        EXPECT_TRUE(view);
        QSet<QByteArray> referred;
        for (const auto& [id, note] : notes) {
            if (!note.deleted && note.find("$REF") && !isParent(note))
                referred.insert(note.text("ApptUNID").value_or(QByteArray()));
        }
        for (const auto& [id, note] : notes) {
            if (note.deleted || note.noteClass != notes::NOTE_CLASS_DOCUMENT)
                continue;
            const QString subject = QString::fromUtf8(note.text("Subject").value_or(""));
            if (isParent(note) && !referred.contains(notesstore::unidText(unidOf(note)).toLatin1()))
                left.unreferencedParents << subject;
            if (!isParent(note) && note.find("$Alarm") && view && !view->entries.contains(id))
                left.unfiledAlarms << subject;
        }
        return left;
    }

    /// After a killed run the next one reads the series of the summary whole or none of it, and
    /// the run left no parent that nothing refers to and no alarm that does not go off.
    void expectSeriesWholeOrNoneAndNothingLeft(std::int16_t dataType, const QString& summary)
    {
        const QStringList rules = rulesRead(dataType, summary);
        EXPECT_LE(rules.size(), 1);
        if (!rules.isEmpty()) {
            EXPECT_FALSE(rules.front().isEmpty()) << "the series' first day alone is read";
        }
        const Leftovers left = leftovers();
        EXPECT_EQ(left.unreferencedParents, QStringList());
        EXPECT_EQ(left.unfiledAlarms, QStringList());
    }

    static bool isParent(const notesstore::Note& note)
    {
        return note.text("$CSFlags").value_or(QByteArray()).contains('c');
    }

    static notes::UNID unidOf(const notesstore::Note& note)
    {
        return {note.oid.File, note.oid.Note};
    }

    QString m_mainFile;
    QString m_notesFile;
};

} // namespace

TEST_F(SeriesKill, ARunKilledAsItWritesASeriesLeavesNothingOfItOrTheWholeSeries)
{
    for (const Series& series : phoneSeries()) {
        const long changes = changesOf(series.dataType, kAdd, recordOf(series, u"Counted"_qs));
        ASSERT_GE(changes, 4) << "a series is a parent and an instance, each saved";
        ASSERT_EQ(rulesRead(series.dataType, u"Counted"_qs).size(), 1);
        EXPECT_FALSE(rulesRead(series.dataType, u"Counted"_qs).front().isEmpty());
        EXPECT_EQ(leftovers().unfiledAlarms, QStringList());
        for (long nth = 1; nth <= changes; ++nth) {
            const QString summary = u"Killed %1 of type %2"_qs.arg(nth).arg(series.dataType);
            SCOPED_TRACE(summary.toStdString());
            ASSERT_TRUE(runKilledAt(series.dataType, kAdd, recordOf(series, summary), nth));
            expectSeriesWholeOrNoneAndNothingLeft(series.dataType, summary);
        }
    }
}

TEST_F(SeriesKill, ARunKilledAsItChangesASeriesRuleOrDeletesTheSeriesLeavesNoParentBehind)
{
    for (const Series& series : phoneSeries()) {
        for (const std::int16_t action : {kReplace, kDelete}) {
            const QString rule = action == kReplace ? series.changedRule : QString();
            const QString counted = u"Counted %1"_qs.arg(action);
            const QString countedUid = added(series, counted);
            ASSERT_FALSE(countedUid.isEmpty());
            const QStringList before = rulesRead(series.dataType, counted);
            const long changes =
                changesOf(series.dataType, action, recordOf(series, counted, countedUid, rule));
            ASSERT_GE(changes, 2) << "the entry and its parent are each changed";
            const QStringList rules = rulesRead(series.dataType, counted);
            if (action == kReplace) {
                ASSERT_EQ(rules.size(), 1);
                EXPECT_NE(rules, before) << "the change of the rule is read";
            } else {
                EXPECT_TRUE(rules.isEmpty());
            }
            for (long nth = 1; nth <= changes; ++nth) {
                const QString summary =
                    u"Killed %1 of action %2 of type %3"_qs.arg(nth).arg(action).arg(
                        series.dataType);
                SCOPED_TRACE(summary.toStdString());
                const QString uid = added(series, summary);
                ASSERT_FALSE(uid.isEmpty());
                ASSERT_TRUE(runKilledAt(series.dataType, action,
                                        recordOf(series, summary, uid, rule), nth));
                expectSeriesWholeOrNoneAndNothingLeft(series.dataType, summary);
            }
        }
    }
}
