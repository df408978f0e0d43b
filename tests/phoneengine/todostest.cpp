/*
 * Checks how the phone engine turns to-dos into calendar properties and back. Some tests hand
 * ReadTodoRecord and WriteTodoRecord small in-memory to-do objects and then compare the stored
 * fields, the filled CEntry and the loss flags. Others send calendar text through the fixture's
 * write and read to the virtual phone and compare the reply, the phone's dump and the log. Each
 * test calls start before it uses the engine, and the test that limits the phone to its basic
 * interface sets that on the device before start.
 */
#include "phonefixture.h"

#include "support/clockchanges.h"
#include "support/pczone.h"

#include "sync/engines/phone/engine/dates.h"
#include "sync/engines/phone/todos/todolosses.h"

#include "syncapi/logtypes.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/objectcodes.h"

#include "phone/api/phoneservers.h"

#include "platform/componentfactory.h"

#include <QJsonArray>

#include <algorithm>

using namespace syncmodel;
using namespace phoneenginetest;

namespace {

// A mask with one bit for each data type, at the position of the type's number. The type constants
// are positions and not bits, so they must be shifted before they are combined; read and write
// take the plain type number instead.
constexpr std::uint32_t kToDosAndNotes = (1u << kToDos) | (1u << kNotes);

// Gives a time on the machine's own clock, which is how the engine reads a date text that has no
// trailing Z: 20270304T153000 matches local(2027, 3, 4, 15, 30). A left-out hour and minute mean
// midnight.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return {QDate(year, month, day), QTime(hour, minute), Qt::LocalTime};
}

/// A to-do of its own, as the phone's to-do server hands it out, that takes no alarm lead above
/// `longestLead` minutes.
class RecordingTodo : public platform::Component<phone::IPhoneTodo>
{
public:
    // In minutes, and far above the leads that the tests here produce, so a lead is refused only
    // where a test lowers this limit.
    std::int32_t longestLead = 100000;
    QString storedText;
    std::int32_t storedPriority = 0;
    std::int32_t storedStatus = 0;
    QDateTime storedDue;
    std::int32_t storedFlag = phone::kTodoAlarmOff;
    std::int32_t storedLead = 0;
    QStringList refusedLeads;

    // The one expression clears the caller's value and returns 0 as the success code.
    phone::Code attribute(std::int32_t& attribute) override { return attribute = 0; }
    phone::Code priority(std::int32_t& priority) override { return give(priority, storedPriority); }
    phone::Code setPriority(std::int32_t priority) override
    {
        return take(storedPriority, priority);
    }
    phone::Code text(QString& text) override { return give(text, storedText); }
    phone::Code setText(const QString& text) override { return take(storedText, text); }
    // The engine writes the id as eight upper-case hexadecimal digits, so this one shows up as the
    // UID 0000002A.
    phone::Code recordId(std::int32_t& id) override { return give(id, 0x2A); }
    phone::Code status(std::int32_t& status) override { return give(status, storedStatus); }
    phone::Code setStatus(std::int32_t status) override { return take(storedStatus, status); }
    phone::Code dueDate(QDateTime& due) override { return give(due, storedDue); }
    phone::Code setDueDate(const QDateTime& due) override { return take(storedDue, due); }
    phone::Code alarmFlag(std::int32_t& flag) override { return give(flag, storedFlag); }
    phone::Code setAlarmFlag(std::int32_t flag) override { return take(storedFlag, flag); }
    phone::Code alarmLead(std::int32_t& minutes) override { return give(minutes, storedLead); }
    // The limit itself is still taken: with longestLead at 44 a lead of 44 is stored and one of 45
    // is refused. A refusal leaves storedLead as it was, so a test can tell whether the engine
    // tried again with a shorter lead.
    phone::Code setAlarmLead(std::int32_t minutes) override
    {
        if (minutes > longestLead) {
            refusedLeads << QString::number(minutes);
            return phone::ESARV_INVALID_PARAMETER;
        }
        return take(storedLead, minutes);
    }

private:
    // Both arguments must deduce the same Value, so a getter's out type has to match its stored
    // field exactly. The value is copied out and the call succeeds whatever it is, an invalid
    // QDateTime included, which is how a to-do without a date is shown.
    template<typename Value>
    static phone::Code give(Value& out, const Value& value)
    {
        out = value;
        return phone::SARV_OK;
    }
    // Stores without looking at the value, so what a test finds in a field is what the engine
    // passed last. Only setAlarmLead checks its argument before it comes here.
    template<typename Value>
    static phone::Code take(Value& stored, const Value& value)
    {
        stored = value;
        return phone::SARV_OK;
    }
};

/// A to-do of a phone that offers only the basic interface: a text and a priority. A text
/// that `refusedText` names is refused.
class BasicTodo : public platform::Component<phone::IPhoneTodoBasic>
{
public:
    QString storedText;
    std::int32_t storedPriority = 0;
    // While this is left unset it is a null QString, which compares equal to an empty one, so an
    // empty text is refused too.
    QString refusedText;

    phone::Code priority(std::int32_t& priority) override
    {
        priority = storedPriority;
        return phone::SARV_OK;
    }
    phone::Code setPriority(std::int32_t priority) override
    {
        storedPriority = priority;
        return phone::SARV_OK;
    }
    phone::Code text(QString& text) override
    {
        text = storedText;
        return phone::SARV_OK;
    }
    phone::Code setText(const QString& text) override
    {
        if (text == refusedText)
            return phone::ESARV_INVALID_PARAMETER;
        storedText = text;
        return phone::SARV_OK;
    }
    phone::Code recordId(std::int32_t& id) override
    {
        // Differs from the id of RecordingTodo, so an expected UID also shows which of the two
        // interfaces was read.
        id = 0x2B;
        return phone::SARV_OK;
    }
};

/// An object that answers neither to-do interface.
class NoTodo : public platform::Component<phone::IPhoneNote>
{
public:
    phone::Code attribute(std::int32_t& attribute) override { return attribute = 0; }
    phone::Code text(QString&) override { return phone::ESARV_INVALID_PARAMETER; }
    phone::Code setText(const QString&) override { return phone::ESARV_INVALID_PARAMETER; }
};

using ToDos = PhoneEngine;

// The basic interface has no due date, alarm or status. A write of such properties still succeeds
// and reports them as flags in the adjustment, while a code that a setter returns ends the write
// and becomes its result.
TEST_F(ToDos, APhoneWithTheBasicInterfaceKeepsTheTextAndPriorityAndAFailureStopsTheWrite)
{
    start(kToDosAndNotes);
    BasicTodo todo;
    todo.storedText = u"Taxes"_qs;
    todo.storedPriority = 1;
    CEntry read(0, kVTodo);
    // Both results start at values that the read must replace, -1 and true, so a call that left
    // them alone would fail the checks below.
    std::int32_t id = -1;
    bool incomplete = true;
    ASSERT_EQ(engine->ReadTodoRecord(0, &todo, &read, &id, &incomplete), S_OK);
    EXPECT_FALSE(incomplete);
    EXPECT_EQ(id, 0x2B);
    EXPECT_EQ(read.GetUid()->GetValue(), u"0000002B");
    // The count pins the whole content: a text and a priority and nothing more, with the UID kept
    // outside this list. The order is fixed as well, SUMMARY before PRIORITY.
    ASSERT_EQ(read.GetData()->GetCount(), 2);
    EXPECT_EQ(read.GetData()->GetAt(0)->GetName(), u"SUMMARY");
    EXPECT_EQ(read.GetData()->GetAt(0)->GetValue(), u"Taxes");
    EXPECT_EQ(read.GetData()->GetAt(1)->GetName(), u"PRIORITY");
    EXPECT_EQ(read.GetData()->GetAt(1)->GetValue(), u"1");

    // The two properties that the phone can keep are mixed with two that it cannot, so the write
    // has to carry on past each lost one. The line break in the text becomes a single blank:
    // "Taxes\r\nnow" is stored as "Taxes now".
    const auto entry = entryWith(kVTodo, {{u"PRIORITY"_qs, u"3"_qs},
                                          {u"DUE"_qs, u"20270304T150000"_qs},
                                          {u"SUMMARY"_qs, u"Taxes\r\nnow"_qs},
                                          {u"AALARM"_qs, u"20270304T140000;;;"_qs}});
    std::uint16_t adjustment = 0;
    EXPECT_EQ(engine->WriteTodoRecord(0, entry.get(), &todo, &adjustment), S_OK);
    EXPECT_EQ(todo.storedText, u"Taxes now");
    EXPECT_EQ(todo.storedPriority, 3);
    // The losses are bits of one value, so both can be reported by the same write, which returns
    // S_OK all the same.
    EXPECT_EQ(adjustment, phoneengine::todoloss::kDueLost | phoneengine::todoloss::kAlarmLost);

    // The walk stops at the refused text: the priority after it is not written.
    BasicTodo refusing;
    refusing.refusedText = u"Taxes now"_qs;
    // The text has to come first. Properties are written in the order of the entry, so a PRIORITY
    // ahead of it would already be stored when the text is refused, and the check for 0 would say
    // nothing.
    const auto textFirst =
        entryWith(kVTodo, {{u"SUMMARY"_qs, u"Taxes now"_qs}, {u"PRIORITY"_qs, u"1"_qs}});
    EXPECT_EQ(engine->WriteTodoRecord(0, textFirst.get(), &refusing, &adjustment),
              phone::ESARV_INVALID_PARAMETER);
    EXPECT_EQ(refusing.storedPriority, 0);

    // This object is a component that offers only the note interface, so neither to-do interface
    // is found on it. The read answers S_FALSE, which is still a success code, and the write
    // answers E_FAIL.
    NoTodo neither;
    CEntry nothing(0, kVTodo);
    EXPECT_EQ(engine->ReadTodoRecord(0, &neither, &nothing, &id, &incomplete), S_FALSE);
    EXPECT_EQ(engine->WriteTodoRecord(0, entry.get(), &neither, &adjustment), E_FAIL);
}

// Each row is one write and the exact set of loss flags that it must report, 0 where nothing is
// lost. The rows show that flags follow what is really lost: an empty property counts as none, a
// to-do that is done has no alarm left to lose, and of two texts the last decides, so an earlier
// one that would be cut is not reported.
TEST_F(ToDos, WhatThePhoneDoesNotKeepOfAToDoIsFlaggedOnEitherInterface)
{
    using namespace phoneengine::todoloss;
    // "Call Anna" has 9 characters and fits, while "Call Anna about the lease" has 25 and is cut.
    constexpr int kTextSize = 12;
    start(kToDosAndNotes, [](CKavrelSetup& limits) { limits.SetTodoTextSize(kTextSize); });
    const QString fits = u"Call Anna"_qs;
    const QString tooLong = u"Call Anna about the lease"_qs;
    const struct
    {
        const char* name;
        bool basic;
        std::vector<std::pair<QString, QString>> properties;
        std::uint16_t losses;
    } cases[] = {
        {"basic: text and priority", true, {{u"SUMMARY"_qs, fits}, {u"PRIORITY"_qs, u"1"_qs}}, 0},
        {"basic: a due date",
         true,
         {{u"SUMMARY"_qs, fits}, {u"DUE"_qs, u"20270304T150000"_qs}},
         kDueLost},
        {"basic: a due date and an alarm",
         true,
         {{u"DUE"_qs, u"20270304T150000"_qs}, {u"AALARM"_qs, u"20270304T140000;;;"_qs}},
         kDueLost | kAlarmLost},
        {"basic: done, whose alarm is over",
         true,
         {{u"COMPLETED"_qs, u"20270304T150000"_qs}, {u"AALARM"_qs, u"20270304T140000;;;"_qs}},
         kDoneLost},
        {"basic: empty values hold nothing",
         true,
         {{u"DUE"_qs, {}}, {u"COMPLETED"_qs, {}}, {u"AALARM"_qs, {}}},
         0},
        {"basic: a text cut", true, {{u"SUMMARY"_qs, tooLong}}, kTextCut},
        {"basic: the last text counts", true, {{u"SUMMARY"_qs, tooLong}, {u"SUMMARY"_qs, fits}}, 0},
        {"basic: a repeat",
         true,
         {{u"SUMMARY"_qs, fits}, {u"RRULE"_qs, u"W1 TU #4"_qs}},
         kRepeatLost},
        {"full: a text cut", false, {{u"SUMMARY"_qs, tooLong}}, kTextCut},
        {"full: a due date and an alarm",
         false,
         {{u"DUE"_qs, u"20270304T150000"_qs}, {u"AALARM"_qs, u"20270304T140000;;;"_qs}},
         0},
        {"full: an alarm without a due date",
         false,
         {{u"SUMMARY"_qs, fits}, {u"AALARM"_qs, u"20270304T140000;;;"_qs}},
         kAlarmLost},
    };
    for (const auto& c : cases) {
        BasicTodo basic;
        RecordingTodo full;
        // The two classes have no common type that the conditional operator could pick by itself.
        // Casting one side to IComponent* lets the other convert to it, and the engine then has to
        // ask the object for the interface that it offers.
        platform::IComponent* todo = c.basic ? static_cast<platform::IComponent*>(&basic) : &full;
        const auto entry = entryWith(kVTodo, c.properties);
        std::uint16_t adjustment = 0;
        EXPECT_EQ(engine->WriteTodoRecord(0, entry.get(), todo, &adjustment), S_OK) << c.name;
        EXPECT_EQ(adjustment, c.losses) << c.name;
        const QString& stored = c.basic ? basic.storedText : full.storedText;
        // Checks the stored text apart from the flag, so a cut that is reported but not made would
        // be noticed too.
        EXPECT_LE(stored.size(), kTextSize) << c.name;
    }
}

// Follows one to-do through the whole engine: the phone gets what it can hold, the reply tells the
// synchronizer what was kept, and the log tells the user what was not. All losses of one to-do go
// into a single record.
TEST_F(ToDos, APhoneThatKeepsTextAndPriorityAloneNamesEachLossOfTheToDo)
{
    // Set before start, so that the phone offers only the basic interface to the engine from the
    // beginning.
    device.set({u"property"_qs, u"TodoContent"_qs, u"basic"_qs});
    start(kToDosAndNotes, [](CKavrelSetup& limits) { limits.SetTodoTextSize(20); });
    const QByteArray vTodo = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n"
                             "SUMMARY:Renew the passport before the trip\r\nPRIORITY:1\r\n"
                             "DUE:20270110T000000\r\nAALARM:20270109T090000;;;\r\n"
                             "END:VTODO\r\nEND:VCALENDAR\r\n";
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kToDos, 1, vTodo, &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    // Cut at the limit of 20 characters, in the middle of a word: "Renew the passport" and its
    // blank take 19, which leaves room for the "b".
    EXPECT_EQ(valueOf(*reply.front(), u"SUMMARY"_qs), u"Renew the passport b");
    EXPECT_EQ(valueOf(*reply.front(), u"PRIORITY"_qs), u"1");
    EXPECT_EQ(phoneengine::FindProperty(*reply.front(), u"DUE"_qs), nullptr);
    EXPECT_EQ(phoneengine::FindProperty(*reply.front(), u"AALARM"_qs), nullptr);

    // One warning for the to-do, named by what the phone holds, with a line for each loss.
    std::vector<support::LogRecord> warnings;
    std::ranges::copy_if(sink->log, std::back_inserter(warnings),
                         [](const support::LogRecord& record) { return record.type == kLogWrn; });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings.front().title.endsWith(u"\nRenew the passport b"_qs))
        << warnings.front().title.toStdString();
    EXPECT_EQ(warnings.front().text, u"The text was shortened to fit the phone.\n"
                                     "The due date could not be stored on the phone.\n"
                                     "The alarm could not be stored on the phone."_qs);

    // The second to-do loses only its completion. The log is not emptied in between, so the count
    // of 2 below is the warning from above and one new one.
    const QByteArray done = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Taxes\r\n"
                            "COMPLETED:20270105T120000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    ASSERT_EQ(write(kToDos, 1, done), 0);
    ASSERT_EQ(sink->logged(kLogWrn), 2);
    EXPECT_EQ(sink->log.back().text, u"The phone cannot mark the to-do as done."_qs);
}

// The phone has one date for a to-do and a status that says what the date means. An open to-do
// gives DUE, a done one gives COMPLETED from the same field, and without a date only the status
// can tell the two apart.
TEST_F(ToDos, AToDoReadsWithItsDueDateOrCompletionAndAnAlarmBeforeTheDueTime)
{
    start(kToDosAndNotes);
    RecordingTodo todo;
    todo.storedText = u"Taxes"_qs;
    todo.storedPriority = 1;
    // Due at 15:30 with a lead of 30 minutes, so the alarm reads as 15:00 of the same day. The
    // lead is only a distance; the moment has to be worked out from the due date.
    todo.storedDue = local(2027, 3, 4, 15, 30);
    todo.storedFlag = phone::kTodoAlarmOn;
    todo.storedLead = 30;
    CEntry open(0, kVTodo);
    std::int32_t id = -1;
    bool incomplete = true;
    ASSERT_EQ(engine->ReadTodoRecord(0, &todo, &open, &id, &incomplete), S_OK);
    EXPECT_FALSE(incomplete);
    EXPECT_EQ(id, 0x2A);
    EXPECT_EQ(uidOf(open), u"0000002A");
    EXPECT_EQ(valueOf(open, u"SUMMARY"_qs), u"Taxes");
    EXPECT_EQ(valueOf(open, u"DUE"_qs), u"20270304T153000");
    EXPECT_EQ(valueOf(open, u"PRIORITY"_qs), u"1");
    EXPECT_EQ(valueOf(open, u"AALARM"_qs), u"20270304T150000;;;");

    // Only the status changes. The alarm is still switched on in the phone's to-do, yet the read
    // leaves it out, since a to-do that is done does not ring.
    todo.storedStatus = 1;
    CEntry done(0, kVTodo);
    ASSERT_EQ(engine->ReadTodoRecord(0, &todo, &done, &id, &incomplete), S_OK);
    EXPECT_EQ(valueOf(done, u"COMPLETED"_qs), u"20270304T153000");
    EXPECT_EQ(phoneengine::FindProperty(done, u"AALARM"_qs), nullptr);

    // Done with no date, which would hold the time it was done: its status says it.
    todo.storedDue = {};
    // Each read gets an entry of its own, so that a property found missing is missing from this
    // read and none is left over from the one before.
    CEntry undated(0, kVTodo);
    ASSERT_EQ(engine->ReadTodoRecord(0, &todo, &undated, &id, &incomplete), S_OK);
    EXPECT_EQ(phoneengine::FindProperty(undated, u"DUE"_qs), nullptr);
    EXPECT_EQ(phoneengine::FindProperty(undated, u"COMPLETED"_qs), nullptr);
    EXPECT_EQ(valueOf(undated, u"STATUS"_qs), u"COMPLETED");
    todo.storedStatus = 0;
    CEntry openUndated(0, kVTodo);
    ASSERT_EQ(engine->ReadTodoRecord(0, &todo, &openUndated, &id, &incomplete), S_OK);
    EXPECT_EQ(phoneengine::FindProperty(openUndated, u"STATUS"_qs), nullptr);
}

// Walks through the rules that fit a PC to-do to the phone's due time and lead. A due date at
// midnight or without a time becomes 09:00, or the alarm's time if that is later on the day. At a
// due time of 09:30 an alarm at 10:00 cannot follow, so the due time stays and the lead is 0. An
// alarm on a later day keeps its time of day: 17:00 against a due time of 18:00 gives 60 minutes.
// A refused lead of 45 becomes 44.
TEST_F(ToDos, AWriteKeepsTheNineOClockRuleTheAlarmBeforeTheDueTimeAndALeadThePhoneTakes)
{
    start(kToDosAndNotes);
    const struct
    {
        const char* name;
        QString due;
        QString alarm;
        std::int32_t longestLead;
        QDateTime storedDue;
        std::int32_t lead;
        std::uint16_t adjustment;
    } cases[] = {
        {"a date alone",
         u"20270304"_qs,
         {},
         1000,
         local(2027, 3, 4, 9),
         0,
         phoneengine::todoloss::kDueAtNine},
        {"at midnight",
         u"20270304T000000"_qs,
         {},
         1000,
         local(2027, 3, 4, 9),
         0,
         phoneengine::todoloss::kDueAtNine},
        {"a date alone with an alarm after nine", u"20270304"_qs, u"20270304T100000;;;"_qs, 1000,
         local(2027, 3, 4, 10), 0, phoneengine::todoloss::kDueAtNine},
        {"at nine", u"20270304T090000"_qs, {}, 1000, local(2027, 3, 4, 9), 0, 0},
        {"after a nine o'clock due", u"20270304T090000"_qs, u"20270304T100000;;;"_qs, 1000,
         local(2027, 3, 4, 10), 0, phoneengine::todoloss::kDueAtNine},
        {"after a due time", u"20270304T093000"_qs, u"20270304T100000;;;"_qs, 1000,
         local(2027, 3, 4, 9, 30), 0, 1},
        {"on a later day", u"20270304T180000"_qs, u"20270306T170000;;;"_qs, 1000,
         local(2027, 3, 4, 18), 60, 0},
        {"a lead refused", u"20270304T180000"_qs, u"20270304T171500;;;"_qs, 44,
         local(2027, 3, 4, 18), 44, 1},
    };
    for (const auto& c : cases) {
        RecordingTodo todo;
        todo.longestLead = c.longestLead;
        std::vector<std::pair<QString, QString>> properties = {
            {u"SUMMARY"_qs, u"Taxes\r\nnow"_qs}, {u"DUE"_qs, c.due}, {u"PRIORITY"_qs, u"5"_qs}};
        // A row without an alarm sends no AALARM at all. An AALARM with an empty value would be a
        // different input: it clears an alarm that the phone holds.
        if (!c.alarm.isEmpty())
            properties.push_back({u"AALARM"_qs, c.alarm});
        const auto entry = entryWith(kVTodo, properties);
        std::uint16_t adjustment = 0;
        EXPECT_EQ(engine->WriteTodoRecord(0, entry.get(), &todo, &adjustment), S_OK) << c.name;
        EXPECT_EQ(todo.storedText, u"Taxes now") << c.name;
        // The same in each row: the priority 5 of the entry is stored as 2, whatever happens to
        // the dates.
        EXPECT_EQ(todo.storedPriority, 2) << c.name;
        EXPECT_EQ(todo.storedDue, c.storedDue) << c.name;
        EXPECT_EQ(todo.storedLead, c.lead) << c.name;
        EXPECT_EQ(adjustment, c.adjustment) << c.name;
        // The flag depends on whether there is an alarm and not on the lead: several rows end with
        // a lead of 0 and the alarm switched on.
        EXPECT_EQ(todo.storedFlag, c.alarm.isEmpty() ? phone::kTodoAlarmOff : phone::kTodoAlarmOn)
            << c.name;
    }
}

// An empty value is an order to clear, in contrast to a property that is absent. The to-do starts
// out done, dated and with its alarm on, so that each of the three has something to take away.
TEST_F(ToDos, CompletedOpensAndClosesAndAnEmptyAlarmOrDueClears)
{
    start(kToDosAndNotes);
    RecordingTodo todo;
    todo.storedStatus = 1;
    todo.storedDue = local(2027, 1, 1, 12);
    todo.storedFlag = phone::kTodoAlarmOn;
    std::uint16_t adjustment = 0;
    auto reopen = entryWith(kVTodo, {{u"COMPLETED"_qs, {}}, {u"DUE"_qs, {}}, {u"AALARM"_qs, {}}});
    ASSERT_EQ(engine->WriteTodoRecord(0, reopen.get(), &todo, &adjustment), S_OK);
    EXPECT_EQ(todo.storedStatus, 0);
    EXPECT_FALSE(todo.storedDue.isValid());
    EXPECT_EQ(todo.storedFlag, phone::kTodoAlarmOff);

    // The completion time overwrites the phone's only date, so afterwards storedDue says when the
    // to-do was done.
    auto close = entryWith(kVTodo, {{u"COMPLETED"_qs, u"20110620T120000"_qs}});
    ASSERT_EQ(engine->WriteTodoRecord(0, close.get(), &todo, &adjustment), S_OK);
    EXPECT_EQ(todo.storedStatus, 1);
    EXPECT_EQ(todo.storedDue, local(2011, 6, 20, 12));
    // Without an object to write to, the result is the same as for one that offers no to-do
    // interface.
    EXPECT_EQ(engine->WriteTodoRecord(0, close.get(), nullptr, &adjustment), E_FAIL);
}

// A to-do can be marked as done by COMPLETED with a time or by STATUS alone. This goes through
// both, then both together, then two times at once, and ends on a phone that cannot mark it at
// all.
TEST_F(ToDos, AToDoMarkedDoneByItsStatusAloneIsDoneOnThePhoneAtItsDueTime)
{
    start(kToDosAndNotes);
    RecordingTodo todo;
    std::uint16_t adjustment = 0;
    auto done = entryWith(kVTodo, {{u"SUMMARY"_qs, u"Return the keys"_qs},
                                   {u"DUE"_qs, u"20270304T000000"_qs},
                                   {u"STATUS"_qs, u"COMPLETED"_qs}});
    ASSERT_EQ(engine->WriteTodoRecord(0, done.get(), &todo, &adjustment), S_OK);
    EXPECT_EQ(todo.storedStatus, 1);
    // The phone's one date, its due date at 09:00 of a due day, holds it as the time it was done.
    EXPECT_EQ(todo.storedDue, local(2027, 3, 4, 9));
    // Midnight became 09:00 here as it does for an open to-do, but no flag is raised: the date now
    // says when the to-do was done, and the PC still has its due date.
    EXPECT_EQ(adjustment, 0);
    CEntry read(0, kVTodo);
    std::int32_t id = -1;
    bool incomplete = true;
    ASSERT_EQ(engine->ReadTodoRecord(0, &todo, &read, &id, &incomplete), S_OK);
    EXPECT_EQ(valueOf(read, u"COMPLETED"_qs), u"20270304T090000");

    // A status that says no more than that it is to be done opens it again, and a time it was
    // done says more than its status.
    auto open = entryWith(kVTodo, {{u"STATUS"_qs, u"NEEDS ACTION"_qs}});
    ASSERT_EQ(engine->WriteTodoRecord(0, open.get(), &todo, &adjustment), S_OK);
    EXPECT_EQ(todo.storedStatus, 0);
    // The empty STATUS comes first and the time of completion after it, and the to-do still ends
    // up done. The date shows that the time given was used, 17:15 on 2 March, and not a rule for
    // whole days.
    auto doneAt = entryWith(kVTodo, {{u"STATUS"_qs, {}}, {u"COMPLETED"_qs, u"20270302T171500"_qs}});
    ASSERT_EQ(engine->WriteTodoRecord(0, doneAt.get(), &todo, &adjustment), S_OK);
    EXPECT_EQ(todo.storedStatus, 1);
    EXPECT_EQ(todo.storedDue, local(2027, 3, 2, 17, 15));

    // Of two times it was done, the first counts for both whether it is done and when, as it does
    // for the sync's own record of the to-do.
    for (const auto& [first, second] : {std::pair{u"20270303T081000"_qs, QString()},
                                        std::pair{QString(), u"20270303T081000"_qs}}) {
        // Put back on each pass, so that the second pass does not find the done state of the
        // first. With an empty first value the to-do must stay open and keep 1 March; with a
        // filled one it becomes done on 3 March at 08:10.
        todo.storedStatus = 0;
        todo.storedDue = local(2027, 3, 1, 9);
        auto twice = entryWith(kVTodo, {{u"COMPLETED"_qs, first}, {u"COMPLETED"_qs, second}});
        ASSERT_EQ(engine->WriteTodoRecord(0, twice.get(), &todo, &adjustment), S_OK);
        EXPECT_EQ(todo.storedStatus, first.isEmpty() ? 0 : 1) << first.toStdString();
        EXPECT_EQ(todo.storedDue, first.isEmpty() ? local(2027, 3, 1, 9) : local(2027, 3, 3, 8, 10))
            << first.toStdString();
    }

    // A phone with the basic interface cannot mark it done, and says so.
    BasicTodo basic;
    // The entry has a due date beside its done status, so the basic interface loses both, and both
    // flags are expected. Clearing the value first keeps flags of earlier writes out of the
    // comparison.
    adjustment = 0;
    ASSERT_EQ(engine->WriteTodoRecord(0, done.get(), &basic, &adjustment), S_OK);
    EXPECT_EQ(adjustment, phoneengine::todoloss::kDueLost | phoneengine::todoloss::kDoneLost);
}

TEST_F(ToDos, TravelThroughTheEngineAndAFailedAddIsSkippedWhileNotesFollow)
{
    start(kToDosAndNotes);
    const QByteArray vTodo =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Renew passport\r\n"
        "DUE:20270110T000000\r\nAALARM:20270109T090000;;;\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n";
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kToDos, 1, vTodo, &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    // The reply shows the to-do as the phone holds it, with midnight turned into 09:00. The alarm
    // on the day before keeps its moment, since its lead is counted from the new due time: 24
    // hours, or 1440 minutes.
    EXPECT_EQ(valueOf(*reply.front(), u"DUE"_qs), u"20270110T090000");
    EXPECT_EQ(valueOf(*reply.front(), u"AALARM"_qs), u"20270109T090000;;;");
    const auto todos = read(kToDos);
    ASSERT_EQ(todos.size(), 1u);
    // The id that the write reported must be the one under which a later read finds the to-do,
    // because the synchronizer pairs the two sides by it.
    EXPECT_EQ(uidOf(*todos.front()), uidOf(*reply.front()));

    // The failed add must not leave half a to-do behind: the write says that the item was not
    // served, and the read afterwards still finds only the first one.
    device.failCall(u"PhoneToDoServer::add"_qs, phone::ESARV_UNKNOWN_ERROR_DEVICE, 1);
    EXPECT_EQ(write(kToDos, 1, vTodo), kSynchAppNotServed);
    EXPECT_EQ(read(kToDos).size(), 1u);
}

// Builds a whole calendar around one to-do. The three texts are filled in by a single arg call, so
// a percent sign in one of them is not taken for a place of another. The alarm gets its three
// empty parts here, so callers pass the time alone.
QByteArray vTodo(const QString& summary, const QString& due, const QString& alarm)
{
    return u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:%1\r\nDUE:%2\r\n"
           u"AALARM:%3;;;\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(summary, due, alarm)
               .toUtf8();
}

/// The phone counts a to-do's alarm back from its due date in real minutes: an alarm before a
/// change of the clock rings on the phone at the moment that the PC holds, and one that the
/// phone's user sets reaches the PC at the moment that the phone rings it.
TEST_F(ToDos, AnAlarmBeforeAChangeOfTheClockKeepsItsMomentBothWays)
{
    // The phone's to-dos are imported from startsAt and ringsAt, the moments themselves, outside
    // any of the tested zones. Inside the loop the PC side uses start and alarm, the same moments
    // as its clock shows them.
    for (const support::AlarmAcrossAChange& change : support::kAlarmsAcrossAChange)
        device.importData(u"vcs"_qs, vTodo(u"Phone "_qs + QString::fromUtf16(change.start),
                                           QString::fromUtf16(change.startsAt),
                                           QString::fromUtf16(change.ringsAt)));
    start(kToDosAndNotes);
    for (const support::AlarmAcrossAChange& change : support::kAlarmsAcrossAChange) {
        // Lives for the whole pass, so the write, the comparison with the dump and the read all
        // happen on the clock of this zone.
        const support::PcZone zone(change.zone);
        const QString due = QString::fromUtf16(change.start);
        SCOPED_TRACE(std::string(change.zone) + " " + due.toStdString());
        ASSERT_EQ(write(kToDos, 1, vTodo(u"PC "_qs + due, due, QString::fromUtf16(change.alarm))),
                  0);
        const QJsonArray stored = device.dump(u"calendar"_qs);
        // The phone holds to-dos of all the passes and of both origins, so the prefix "PC " and
        // the due time together pick the one that was just written.
        const auto written = std::ranges::find_if(stored, [&](const QJsonValue& entry) {
            return entry[u"subject"_qs] == u"PC "_qs + due;
        });
        ASSERT_NE(written, stored.end());
        EXPECT_EQ((*written)[u"end"_qs].toString(), support::isoMoment(change.startsAt));
        EXPECT_EQ((*written)[u"alarm"_qs].toString(), support::isoMoment(change.ringsAt));

        const auto todos = read(kToDos);
        const auto phones = std::ranges::find_if(todos, [&](const auto& todo) {
            return valueOf(*todo, u"SUMMARY"_qs) == u"Phone "_qs + due;
        });
        ASSERT_NE(phones, todos.end());
        // The other direction: the to-do that the phone already had must come back in clock times
        // of the zone, although the same number of lead minutes spans a change of the clock.
        EXPECT_EQ(valueOf(**phones, u"DUE"_qs), due);
        EXPECT_EQ(valueOf(**phones, u"AALARM"_qs), QString::fromUtf16(change.alarm) + u";;;"_qs);
    }
}

/// The phone's own to-do, whose due date the phone fails to give, as when it went away while the
/// to-do was read.
class DuelessTodo final : public platform::Component<phone::IPhoneTodo>
{
public:
    explicit DuelessTodo(platform::ComponentPtr<phone::IPhoneTodo> inner)
        : m_inner(std::move(inner))
    {}

    phone::Code attribute(std::int32_t& attribute) override
    {
        return m_inner->attribute(attribute);
    }
    phone::Code priority(std::int32_t& priority) override { return m_inner->priority(priority); }
    phone::Code setPriority(std::int32_t priority) override
    {
        return m_inner->setPriority(priority);
    }
    phone::Code text(QString& text) override { return m_inner->text(text); }
    phone::Code setText(const QString& text) override { return m_inner->setText(text); }
    phone::Code recordId(std::int32_t& id) override { return m_inner->recordId(id); }
    phone::Code status(std::int32_t& status) override { return m_inner->status(status); }
    phone::Code setStatus(std::int32_t status) override { return m_inner->setStatus(status); }
    // The one call that is not passed on. The caller's date stays untouched, so the error code is
    // all that tells this from a to-do that has no due date.
    phone::Code dueDate(QDateTime&) override { return phone::ESARV_UNKNOWN_ERROR_DEVICE; }
    phone::Code setDueDate(const QDateTime& due) override { return m_inner->setDueDate(due); }
    phone::Code alarmFlag(std::int32_t& flag) override { return m_inner->alarmFlag(flag); }
    phone::Code setAlarmFlag(std::int32_t flag) override { return m_inner->setAlarmFlag(flag); }
    phone::Code alarmLead(std::int32_t& minutes) override { return m_inner->alarmLead(minutes); }
    phone::Code setAlarmLead(std::int32_t minutes) override
    {
        return m_inner->setAlarmLead(minutes);
    }

private:
    platform::ComponentPtr<phone::IPhoneTodo> m_inner;
};

/// The phone's to-do server, whose to-do of `dueless` gives no due date.
class ServerWithADuelessTodo final : public platform::Component<phone::IPhoneToDoServer>
{
public:
    ServerWithADuelessTodo(platform::ComponentPtr<phone::IPhoneToDoServer> inner,
                           std::int32_t dueless)
        : m_inner(std::move(inner))
        , m_dueless(dueless)
    {}

    platform::ComponentPtr<phone::IPhoneTodo> newTodo() override { return m_inner->newTodo(); }
    phone::Code fetch(std::int32_t id, platform::ComponentPtr<phone::IPhoneTodo>& todo) override
    {
        const phone::Code code = m_inner->fetch(id, todo);
        // Only a successful fetch of the chosen id is wrapped. The new object takes hold of the
        // phone's to-do before the assignment replaces the caller's pointer, so the inner one
        // stays alive inside the wrapper.
        if (phone::succeeded(code) && id == m_dueless)
            todo = platform::ComponentPtr<phone::IPhoneTodo>(new DuelessTodo(todo));
        return code;
    }
    phone::Code remove(std::int32_t id) override { return m_inner->remove(id); }
    phone::Code add(phone::IPhoneTodo* todo, std::int32_t& id) override
    {
        return m_inner->add(todo, id);
    }
    phone::Code store(phone::IPhoneTodo* todo, std::int32_t& id) override
    {
        return m_inner->store(todo, id);
    }
    phone::Code count(std::int16_t& count) override { return m_inner->count(count); }
    phone::Code list(std::vector<std::int32_t>& ids) override { return m_inner->list(ids); }
    QString errorText() override { return m_inner->errorText(); }

private:
    platform::ComponentPtr<phone::IPhoneToDoServer> m_inner;
    std::int32_t m_dueless;
};

// Two to-dos are stored so that one stays readable: the failure of one must neither fail the read
// nor touch the other.
TEST_F(ToDos, AToDoWhoseDueDateCannotBeReadIsNamedUnreadableUnderItsOwnId)
{
    start(kToDosAndNotes);
    const auto vTodo = [](const QString& summary) {
        return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:" + summary.toUtf8()
               + "\r\nDUE:20270110T090000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    };
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kToDos, 1, vTodo(u"Taxes"_qs)), 0);
    ASSERT_EQ(write(kToDos, 1, vTodo(u"Renew passport"_qs), &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    const QString dueless = uidOf(*reply.front());
    const QStringList uids = uidsOf(read(kToDos));
    ASSERT_EQ(uids.size(), 2);

    // Without its due date, the to-do would read as one due never: the synchronizer hears only
    // its id and text, and keeps it as it was.
    const auto id = std::int32_t(dueless.toUInt(nullptr, 16));
    // The maker is in place before runAgain, so the servers of the next run come from it. It
    // builds the real component first and wraps only the to-do server; other classes are handed
    // through unchanged.
    phoneengine::CSynchApp::SetServerMaker([id](const platform::Guid& classId) {
        auto made = platform::createComponent(classId);
        if (classId != phone::kPhoneToDoServerClass)
            return made;
        return platform::ComponentPtr<platform::IComponent>(
            new ServerWithADuelessTodo(made.as<phone::IPhoneToDoServer>(), id));
    });
    ASSERT_NO_FATAL_FAILURE(runAgain());
    std::int32_t result = -1;
    const auto entries = read(kToDos, &result);
    // The maker belongs to the class and not to one engine, so it would stay in force for whatever
    // runs next. It is taken away before the checks, which may end the test early.
    phoneengine::CSynchApp::SetServerMaker({});
    // One unreadable to-do does not make the read fail; it is reported through its entry.
    EXPECT_EQ(result, 0);
    const UnreadableRead seen = expectOnlyUnreadable(entries, uids, dueless);
    EXPECT_EQ(seen.description, u"Renew passport");
    for (const CEntry* entry : seen.readable)
        EXPECT_EQ(valueOf(*entry, u"DUE"_qs), u"20270110T090000");
}

TEST_F(ToDos, ARepeatingToDoGoesAsTheOneDueFirstNamedWithAWarning)
{
    start(kToDosAndNotes);
    // The rule is put straight before END:VTODO, so it has to bring its own line end. An empty
    // rule gives a to-do without a repeat.
    const auto vTodo = [](const QByteArray& rule) {
        return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Water the plants\r\n"
               "DUE:20270112T090000\r\n"
               + rule + "END:VTODO\r\nEND:VCALENDAR\r\n";
    };
    const auto warnings = [&] {
        return int(std::ranges::count_if(sink->log, [](const support::LogRecord& record) {
            return record.type == 8 && record.title.contains(u"Water the plants"_qs);
        }));
    };
    std::vector<std::unique_ptr<CEntry>> reply;
    // The to-do keeps the due date of the first occurrence, 12 January, while RRULE and EXDATE go.
    // The missing RRULE in the reply tells the synchronizer that the phone holds a single to-do.
    ASSERT_EQ(write(kToDos, 1, vTodo("RRULE:W1 TU #4\r\nEXDATE:20270119T090000\r\n"), &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(valueOf(*reply.front(), u"DUE"_qs), u"20270112T090000");
    EXPECT_EQ(phoneengine::FindProperty(*reply.front(), u"RRULE"_qs), nullptr);
    EXPECT_EQ(warnings(), 1);

    // Without a repeat, or with its repeat taken away, nothing is lost.
    ASSERT_EQ(write(kToDos, 1, vTodo({})), 0);
    ASSERT_EQ(write(kToDos, 1, vTodo("RRULE:\r\n")), 0);
    // The log still holds the warning of the first write, so a count that stays at 1 means that
    // neither of the last two writes added one. An RRULE with an empty value counts as no repeat.
    EXPECT_EQ(warnings(), 1);
}

/// The phone sounds a to-do's alarm: one that shows a text on the PC is named as it goes there.
TEST_F(ToDos, AnAlarmThatShowsATextIsNamedAsThePhoneSoundsIt)
{
    start(kToDosAndNotes);
    // Left open, without END:VTODO, so that the second write can add its DALARM line before the
    // end.
    const QByteArray todo = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Renew\r\n"
                            "DUE:20270112T170000\r\nAALARM:20270112T160000;;;\r\n";
    const QByteArray end = "END:VTODO\r\nEND:VCALENDAR\r\n";
    const auto named = [&] {
        return int(std::ranges::count_if(sink->log, [](const support::LogRecord& record) {
            return record.text.contains(u"the phone sounds it"_qs);
        }));
    };
    ASSERT_EQ(write(kToDos, 1, todo + end), 0);
    EXPECT_EQ(named(), 0);
    // DALARM is the alarm that shows a text. Next to an AALARM of the same time it brings one
    // notice, while the sounding alarm alone brought none.
    ASSERT_EQ(write(kToDos, 1, todo + "DALARM:20270112T160000;;;\r\n" + end), 0);
    EXPECT_EQ(named(), 1);
}

// A series that began long ago is moved forward near the bound, onto a date that its rule allows.
// The weekly Monday series from 6 January moves 28 days to 3 February. The daily one lands on the
// day of the bound, at 10:00 though the bound is 12:00. Without a rule the date moves by whole
// years: 29 February 2008 with a bound in 2021 goes on to 2024, the next leap year. An interval of
// 0 moves nothing.
TEST_F(ToDos, TheWindowShiftFollowsTheRepeatRule)
{
    start(kToDosAndNotes);
    const struct
    {
        QString start;
        QString bound;
        QString rule;
        QString moved;
    } cases[] = {
        {u"20200106T100000"_qs, u"20200201T000000"_qs, u"W1 MO #0"_qs, u"20200203T100000"_qs},
        {u"20200106T100000"_qs, u"20200201T120000"_qs, u"D1 #0"_qs, u"20200201T100000"_qs},
        {u"20191231T080000"_qs, u"20200315T000000"_qs, u"MD1 31+ #0"_qs, u"20200331T080000"_qs},
        {u"20100705T080000"_qs, u"20200801T000000"_qs, {}, u"20200705T080000"_qs},
        {u"20080229T080000"_qs, u"20210101T000000"_qs, {}, u"20240229T080000"_qs},
        {u"20200106T100000"_qs, u"20200201T000000"_qs, u"W0 #0"_qs, u"20200106T100000"_qs},
    };
    for (const auto& c : cases) {
        const phoneengine::DateSpan span = engine->GetWindowShift(c.start, c.bound, c.rule);
        ASSERT_TRUE(span.valid) << c.start.toStdString();
        const CDateTime moved = phoneengine::ParseDate(c.start).AddSeconds(span.seconds);
        EXPECT_EQ(phoneengine::DateText(moved), c.moved) << c.rule.toStdString();
    }
    // Without a start there is nothing to move, so the shift is 0.
    EXPECT_EQ(engine->GetWindowShift({}, u"20200101"_qs, {}).seconds, 0);
}

} // namespace
