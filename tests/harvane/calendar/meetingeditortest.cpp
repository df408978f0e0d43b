/*
 * Checks a MeetingEditor that is built in the test and not shown: its fields are set as a user or
 * an opener would set them, and the dates, the validation code, the snapshot or the labels are
 * read back. setDate puts in the defaults of a day and setEntry then replaces them with an entry's
 * values, so tests that use both call them in that order. A later change of the start is carried
 * on to end and alarm by the editor itself. Pages that the editor would open go to OpenedPages,
 * which takes the desktop's place while it is in scope.
 */
#include "harvane/calendar/meetingeditor.h"
#include "harvane/widgets/complexdate.h"
#include "harvane/widgets/customqlineedit.h"
#include "harvane/widgets/customqtextedit.h"
#include "platform/outwardactions.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

QDateTime at(const ComplexDate* field)
{
    return field->dateTime();
}

// Has to lie in the future when the tests run: validate() reports an alarm of 2001 as passed, and
// the rows that expect Valid or AlarmAfterStart put their alarm on this day.
const QDate kDay(2030, 6, 3);

/// Keeps what would be opened on the desktop.
class OpenedPages : public platform::IOutwardActions
{
public:
    // Registers itself for as long as it lives, so a test creates it before the action it wants to
    // catch. The destructor sets null and does not bring back a handler that was set earlier, so
    // two of these must not overlap.
    OpenedPages() { platform::setOutwardActions(this); }
    ~OpenedPages() override { platform::setOutwardActions(nullptr); }

    // Answers true, as if the page had opened, so that the caller takes its path for success.
    bool open(const QUrl& target) override
    {
        opened.append(target);
        return true;
    }
    bool sendMail(const platform::Mail&) override { return false; }
    bool moveToTrash(const QString&) override { return false; }
    void fileTypesChanged() override {}
    bool restartComputer() override { return false; }

    QList<QUrl> opened;
};

} // namespace

TEST(MeetingEditor, HelpOpensTheMeetingsPageOfTheLaunchersBook)
{
    OpenedPages pages;
    MeetingEditor editor(nullptr, 0);
    editor.clickedHelp();
    ASSERT_EQ(pages.opened.size(), 1);
    // Only the tail is compared, since the folder before it depends on where the program lies.
    // toLocalFile() is empty for a URL that is not a file, so a web address would fail here too.
    EXPECT_TRUE(pages.opened[0].toLocalFile().endsWith(u"/help/Harvane_eng/3504.html"))
        << pages.opened[0].toString().toStdString();
}

TEST(MeetingEditor, MovingTheStartMovesEndAndAlarmAcrossMidnight)
{
    MeetingEditor editor(nullptr, 0);
    editor.setDate(kDay);
    editor.fields.alarmcombo->setCurrentIndex(1);
    editor.fields.startDate->setTime(QTime(9, 30));
    // The defaults are 8:00 to 8:30, so the half hour is kept and a start at 9:30 gives an end at
    // 10:00. The alarm lands on the new start.
    EXPECT_EQ(at(editor.fields.endDate), QDateTime(kDay, QTime(10, 0)));
    EXPECT_EQ(at(editor.fields.alarmDate), QDateTime(kDay, QTime(9, 30)));

    // 45 minutes long, with the alarm 30 minutes ahead. Moving the start from 23:00 to 23:30 takes
    // the end from 23:45 to 0:15, so its date has to change along with its time, while the alarm
    // goes from 22:30 to 23:00 on the same day.
    editor.setEntry(1, kDay, QTime(23, 0), kDay, QTime(23, 45), QString(), QString(), QString(),
                    kDay, QTime(22, 30));
    editor.fields.startDate->setTime(QTime(23, 30));
    EXPECT_EQ(at(editor.fields.endDate), QDateTime(kDay.addDays(1), QTime(0, 15)));
    EXPECT_EQ(at(editor.fields.alarmDate), QDateTime(kDay, QTime(23, 0)));

    // A new day works differently from a new time: the end, which stood on the next day, comes to
    // the start's own new day and not three days further on. Moving the start back again leaves
    // the end where it is.
    editor.fields.startDate->setDate(kDay.addDays(3));
    EXPECT_EQ(editor.fields.endDate->selectedDate, kDay.addDays(3));
    editor.fields.startDate->setDate(kDay);
    EXPECT_EQ(editor.fields.endDate->selectedDate, kDay.addDays(3));
}

TEST(MeetingEditor, AReusedEditorOpensWithTheValuesItIsGiven)
{
    MeetingEditor editor(nullptr, 1);
    editor.setDate(kDay);
    editor.setEntry(0, kDay, QTime(23, 30), kDay, QTime(23, 45), QString(), QString(), QString(),
                    QDate(), QTime());
    // The next opening: the day's defaults, then an entry of another day.
    editor.setDate(kDay.addDays(7));
    // The entry before was 15 minutes long. If setDate counted as a user's move of the start, that
    // length would be kept and the end would be 8:15 instead of the default 8:30.
    EXPECT_EQ(at(editor.fields.startDate), QDateTime(kDay.addDays(7), QTime(8, 0)));
    EXPECT_EQ(at(editor.fields.endDate), QDateTime(kDay.addDays(7), QTime(8, 30)));
    editor.setEntry(0, kDay.addDays(9), QTime(14, 0), kDay.addDays(9), QTime(15, 0),
                    QStringLiteral("Planning"), QString(), QString(), QDate(), QTime());
    EXPECT_EQ(at(editor.fields.startDate), QDateTime(kDay.addDays(9), QTime(14, 0)));
    EXPECT_EQ(at(editor.fields.endDate), QDateTime(kDay.addDays(9), QTime(15, 0)));
    EXPECT_EQ(editor.validate(), MeetingEditor::Valid);
}

TEST(MeetingEditor, ChecksEndAndAlarmInTheirOrder)
{
    MeetingEditor editor(nullptr, 0);
    editor.setDate(kDay);
    // The start is 8:00 in each row, and the rows sit on the limits: an end equal to the start is
    // valid and 7:59 is not, an alarm at the start is valid and 8:01 is not.
    const struct
    {
        QTime end;
        int alarmIndex;
        QDateTime alarm;
        int code;
    } cases[] = {
        {QTime(8, 0), 0, {}, MeetingEditor::Valid},
        {QTime(7, 59), 0, {}, MeetingEditor::EndsBeforeStart},
        {QTime(9, 0), 2, QDateTime(kDay, QTime(8, 0)), MeetingEditor::Valid},
        {QTime(9, 0), 2, QDateTime(QDate(2001, 1, 1), QTime(8, 0)), MeetingEditor::AlarmPassed},
        {QTime(9, 0), 1, QDateTime(kDay, QTime(8, 1)), MeetingEditor::AlarmAfterStart},
    };
    for (const auto& test : cases) {
        editor.setEntry(test.alarmIndex, kDay, QTime(8, 0), kDay, test.end, QString(), QString(),
                        QString(), test.alarm.date(), test.alarm.time());
        if (test.alarmIndex == 0)
            editor.fields.alarmcombo->setCurrentIndex(0);
        EXPECT_EQ(editor.validate(), test.code) << test.end.toString().toStdString();
    }
    EXPECT_FALSE(MeetingEditor::validationMessage(MeetingEditor::AlarmPassed).isEmpty());
}

TEST(MeetingEditor, AlarmListsAndTheirStatesAndAPlainTitle)
{
    MeetingEditor editor(nullptr, 0);
    EXPECT_EQ(editor.fields.alarmcombo->count(), 3);
    EXPECT_EQ(editor.fields.alarmcombo->itemText(0), u" Off");
    // The editor is not shown, so isVisible() would be false either way. isVisibleTo() tells
    // whether the frame would appear if the editor were.
    EXPECT_FALSE(editor.fields.alarmFrame->isVisibleTo(&editor));
    editor.fields.alarmcombo->setCurrentIndex(2);
    EXPECT_TRUE(editor.fields.alarmFrame->isVisibleTo(&editor));
    editor.setAlarmStates(true);
    EXPECT_EQ(editor.fields.alarmcombo->count(), 2);
    EXPECT_EQ(editor.fields.alarmcombo->itemText(1), u" On with tone");
    // The same index means different states in the two lists: index 1 is state 3 in the list of
    // two and state 2 in the list of three. The flag therefore has to match the list from which
    // the index was taken.
    EXPECT_EQ(MeetingEditorThread::alarmStateOf(1, true), 3u);
    EXPECT_EQ(MeetingEditorThread::alarmStateOf(1, false), 2u);
    // An alarm state that the opener did not know is written as "Off".
    EXPECT_EQ(MeetingEditorThread::alarmStateOf(-1, false), 1u);

    editor.setEntry(0, kDay, QTime(8, 0), kDay, QTime(9, 0), QStringLiteral("<b>Board</b>"),
                    QString(), QString(), QDate(), QTime());
    // A QLabel guesses the format of its text by default and would show this subject in bold,
    // without its tags.
    EXPECT_EQ(editor.appLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(editor.appLabel->text(), u"<b>Board</b>");
}

TEST(MeetingEditor, AnAlarmTheListDoesNotHoldAndNoAlarmAtAllShowOff)
{
    MeetingEditor editor(nullptr, 1);
    editor.setAlarmStates(true);
    // Starts from an alarm that is on, so that the first round below has a selection to undo.
    editor.setEntry(1, kDay, QTime(8, 0), kDay, QTime(9, 0), QString(), QString(), QString(), kDay,
                    QTime(7, 0));
    EXPECT_EQ(editor.fields.alarmcombo->currentIndex(), 1);
    // The next entry of a reused editor has no alarm, or one that the list lacks.
    for (const int unlisted : {0, -1, 5}) {
        // A combo box that is handed an index it does not hold ends up with no current item and an
        // empty text, so the editor has to turn -1 and 5 into 0 itself.
        editor.setEntry(unlisted, kDay, QTime(8, 0), kDay, QTime(9, 0), QString(), QString(),
                        QString(), QDate(1601, 1, 1), QTime(0, 0));
        EXPECT_EQ(editor.fields.alarmcombo->currentIndex(), 0) << unlisted;
        EXPECT_FALSE(editor.fields.alarmFrame->isVisibleTo(&editor)) << unlisted;
        EXPECT_EQ(editor.snapshot().alarmIndex, 0);
    }
}

TEST(MeetingEditor, ThePhonesFieldLengthsLimitTheTexts)
{
    MeetingEditor editor(nullptr, 0);
    // The text is there before the phone is set, so setPhone has to shorten what the field already
    // holds: 150 characters become 100. QTextEdit has no length limit of its own, unlike the line
    // edit of the subject.
    editor.fields.description->setPlainText(QString(150, u'd'));
    editor.setPhone(QStringLiteral("unknown phone"));
    EXPECT_EQ(editor.fields.subjectField->maxLength(), 100);
    EXPECT_EQ(editor.fields.description->toPlainText().size(), 100);
}
