// A to-do that the PC's user did at a time of their own, which the phone keeps done without it,
// and which the phone's user then opens again: the phone gives it open by its status alone, with
// no time of completion to empty, and after a two-way run the to-do is open in each PC calendar
// store, with its due day, as python3-icalendar reads the store's dump; one whose due day the
// phone's user takes away stays done there with none. The run after either writes nothing. (A run
// afresh after lost anchors is one of the cases of the slow runs.) So too where the PC's user
// opens it again in the store's own window while the phone's user changes its text, between the
// same two runs: the to-do ends open on both sides, with the phone's text; and one that the PC's
// user marks done while the phone's user changes it ends done on both sides.

#include "roundtrip.h"

#include "pcedit.h"

#include "phonetransport.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using slowrun::PcCalendar;

const QByteArray kTitle = "Paint the fence";
const QByteArray kNewTitle = "Paint the fence green";

QByteArray utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
}

/// "STATUS|COMPLETED|DUE" of the to-do of that summary in a calendar file, as python3-icalendar
/// reads it; a part that the to-do lacks is empty.
QString doneStateIn(const QString& file, const QByteArray& title)
{
    static const QString kState = uR"(
import sys
from icalendar import Calendar
calendar = Calendar.from_ical(open(sys.argv[1], 'rb').read())
todos = [todo for todo in calendar.walk('VTODO') if str(todo.get('SUMMARY')) == sys.argv[2]]
assert len(todos) == 1, f'{len(todos)} to-dos'
def text(name):
    value = todos[0].get(name)
    return value.to_ical().decode() if value else ''
print('|'.join([str(todos[0].get('STATUS', '')).upper(), text('COMPLETED'), text('DUE')]))
)"_qs;
    return support::readWithPython(kState, {file, QString::fromLatin1(title)}).trimmed();
}

class ReopenedToDo : public testing::TestWithParam<PcCalendar>
{
protected:
    void SetUp() override
    {
        const QDateTime due = QDateTime::currentDateTimeUtc().addDays(3);
        const QDateTime done = QDateTime::currentDateTimeUtc().addDays(-1);
        const QString input = support::writeFile(
            support::scratchPath(u"done.ics"_qs),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel//Tests//EN\r\nBEGIN:VTODO\r\n"
            "UID:reopened-1\r\nDTSTAMP:"
                + utcText(done) + "\r\nSUMMARY:" + kTitle + "\r\nDUE:" + utcText(due)
                + "\r\nSTATUS:COMPLETED\r\nCOMPLETED:" + utcText(done)
                + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        m_pc.makeEmpty();
        ASSERT_TRUE(m_pc.fill(input));
        ASSERT_TRUE(m_link.connectPhone());
        m_settings = roundtrip::partnershipWith(m_link, m_pc);
        ASSERT_FALSE(m_settings.isEmpty()) << "the wizard made no partnership";
        run();
    }

    void run()
    {
        const roundtrip::RunReport report = roundtrip::synchronise(m_link, m_settings);
        ASSERT_TRUE(report.succeeded) << report.text.toStdString();
    }

    QJsonObject phoneToDo() const
    {
        const QJsonArray calendar = m_link.m_phone.dump(u"calendar"_qs);
        EXPECT_EQ(calendar.size(), 1);
        return calendar.at(0).toObject();
    }

    QString pcState(const QByteArray& title = kTitle) const
    {
        const QString file = support::scratchPath(u"pc.ics"_qs);
        const QString failure = m_pc.dump(file);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return doneStateIn(file, title);
    }

    /// The phone's user changes the to-do: the phone's export of it without the lines that
    /// `dropped` names, and with the lines `added`.
    void editOnThePhone(const QByteArrayList& dropped, const QByteArray& added = {})
    {
        QByteArray item;
        for (QByteArray line : m_link.m_phone.run(u"export"_qs, {u"Calendar"_qs}).split('\n')) {
            line = line.trimmed();
            if (line == "END:VTODO")
                item += added;
            const auto named = [&](const QByteArray& name) { return line.startsWith(name + ':'); };
            if (!line.isEmpty() && std::ranges::none_of(dropped, named))
                item += line + "\r\n";
        }
        const QString path = support::writeFile(support::scratchPath(u"edit.vcs"_qs), item);
        m_link.m_phone.run(u"edit"_qs, {phoneToDo()[u"uid"_qs].toString(), path});
    }

    /// The phone's user opens the to-do again, leaving its text and due day.
    void openOnThePhone()
    {
        editOnThePhone({"STATUS", "X-KAVREL-STATUS"},
                       "X-KAVREL-STATUS:0\r\nSTATUS:NEEDS ACTION\r\n");
    }

    /// The PC's user marks the to-do done, or opens it again, in the files where the store's
    /// application keeps it.
    void markOnThePc(bool done)
    {
        slowrun::editAsThePcsUser({QString::fromUtf8(GetParam().editor), m_pc.calendarEntries(),
                                   QString::fromLatin1(kTitle), u"done"_qs,
                                   done ? u"1"_qs : u"0"_qs});
    }

    void expectTheNextRunWritesNothing(const QByteArray& title = kTitle)
    {
        const QString pc = pcState(title);
        const QJsonObject phone = phoneToDo();
        run();
        EXPECT_EQ(pcState(title), pc) << "a run with nothing changed changed the PC";
        EXPECT_EQ(phoneToDo(), phone) << "a run with nothing changed changed the phone";
    }

    PhoneLink m_link{u"KV-500"_qs};
    roundtrip::PcStore m_pc{GetParam().store, roundtrip::Content::Calendar, 1};
    QString m_settings;
};

TEST_P(ReopenedToDo, IsOpenInTheStoreAfterTheRun)
{
    ASSERT_TRUE(pcState().startsWith(u"COMPLETED|2"_qs)) << pcState().toStdString();
    ASSERT_NE(phoneToDo()[u"status"_qs].toInt(), 0) << "the phone holds the to-do open";

    openOnThePhone();
    run();
    EXPECT_EQ(pcState().section(u'|', 1, 1), QString())
        << "an open to-do has no time of completion";
    EXPECT_NE(pcState().section(u'|', 0, 0), u"COMPLETED"_qs);
    EXPECT_FALSE(pcState().section(u'|', 2).isEmpty()) << "the to-do lost its due day";
    EXPECT_EQ(phoneToDo()[u"status"_qs].toInt(), 0);
    expectTheNextRunWritesNothing();
}

/// The phone's user takes the due day away from the to-do, which stays done: the store holds it
/// done with no due day.
TEST_P(ReopenedToDo, LosesItsDueInTheStoreWhenThePhonesUserTakesItAway)
{
    editOnThePhone({"DUE"});
    run();
    EXPECT_EQ(pcState().section(u'|', 2), QString()) << pcState().toStdString();
    EXPECT_EQ(pcState().section(u'|', 0, 0), u"COMPLETED"_qs) << pcState().toStdString();
    expectTheNextRunWritesNothing();
}

TEST_P(ReopenedToDo, OnThePcWhileThePhonesUserRenamesItIsOpenOnBothWithTheNewText)
{
    ASSERT_NE(phoneToDo()[u"status"_qs].toInt(), 0) << "the phone holds the to-do open";

    markOnThePc(false);
    editOnThePhone({"SUMMARY"}, "SUMMARY:" + kNewTitle + "\r\n");
    run();
    const QString pc = pcState(kNewTitle);
    EXPECT_EQ(pc.section(u'|', 1, 1), QString()) << "an open to-do has no time of completion";
    EXPECT_NE(pc.section(u'|', 0, 0), u"COMPLETED"_qs);
    EXPECT_FALSE(pc.section(u'|', 2).isEmpty()) << "the to-do lost its due day";
    EXPECT_EQ(phoneToDo()[u"status"_qs].toInt(), 0);
    EXPECT_EQ(phoneToDo()[u"subject"_qs].toString(), QString::fromLatin1(kNewTitle));
    expectTheNextRunWritesNothing(kNewTitle);
}

/// The PC's user marks the to-do, opened again on the phone, done while the phone's user changes
/// its priority: the phone's whole to-do, open by its status, leaves the store's done alone, and
/// the phone gets it done with its own priority.
TEST_P(ReopenedToDo, DoneOnThePcWhileThePhonesUserChangesItsPriorityIsDoneOnBoth)
{
    openOnThePhone();
    run();
    ASSERT_NE(pcState().section(u'|', 0, 0), u"COMPLETED"_qs) << pcState().toStdString();

    markOnThePc(true);
    editOnThePhone({"PRIORITY"}, "PRIORITY:1\r\n");
    run();
    EXPECT_EQ(pcState().section(u'|', 0, 0), u"COMPLETED"_qs) << pcState().toStdString();
    EXPECT_FALSE(pcState().section(u'|', 1, 1).isEmpty()) << pcState().toStdString();
    EXPECT_NE(phoneToDo()[u"status"_qs].toInt(), 0) << "the phone holds the to-do open";
    EXPECT_EQ(phoneToDo()[u"priority"_qs].toInt(), 1);
    expectTheNextRunWritesNothing();
}

INSTANTIATE_TEST_SUITE_P(Stores, ReopenedToDo, testing::ValuesIn(slowrun::kPcCalendars),
                         slowrun::nameOf);

} // namespace
