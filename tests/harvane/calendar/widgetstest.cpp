#include "harvane/widgets/calendarday.h"
#include "harvane/widgets/calendarselector.h"
#include "harvane/widgets/complexdate.h"
#include "harvane/widgets/contactslist.h"
#include "harvane/widgets/customballoon.h"
#include "harvane/widgets/customcalendarwidget.h"
#include "harvane/widgets/customeditablecombo.h"
#include "harvane/widgets/customqtextedit.h"
#include "harvane/widgets/interactivelineedit.h"
#include "harvane/widgets/monthlabel.h"
#include "harvane/widgets/timevalidator.h"
#include "harvane/widgets/wordwrapbutton.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

QString cellText(const CustomCalendarWidget& calendar, int cell)
{
    return calendar.dayButtons[cell]->text();
}

QString state(const QWidget* widget, const char* name)
{
    return widget->property(name).toString();
}

int inMonthCount(const CustomCalendarWidget& calendar)
{
    int count = 0;
    for (const QPushButton* button : calendar.dayButtons)
        count += state(button, "inMonth") == u"true" ? 1 : 0;
    return count;
}

} // namespace

TEST(MonthCalendar, LaysOutSixMondayFirstWeeksWithIsoWeekNumbers)
{
    const struct
    {
        QDate month;
        QDate firstCell;
        int firstDayCell;
        QList<int> weeks;
    } cases[] = {
        {QDate(2010, 2, 1), QDate(2010, 2, 1), 0, {5, 6, 7, 8, 9, 10}},
        {QDate(2010, 1, 15), QDate(2009, 12, 28), 4, {53, 1, 2, 3, 4, 5}},
        {QDate(2010, 8, 20), QDate(2010, 7, 26), 6, {30, 31, 32, 33, 34, 35}},
    };
    for (const auto& test : cases) {
        CustomCalendarWidget calendar;
        calendar.showMonth(test.month);
        EXPECT_EQ(calendar.cellDates.value(0), test.firstCell);
        EXPECT_EQ(calendar.cellDates.value(test.firstDayCell).day(), 1);
        EXPECT_EQ(state(calendar.dayButtons[test.firstDayCell], "inMonth"), u"true");
        EXPECT_EQ(inMonthCount(calendar), test.month.daysInMonth());
        EXPECT_EQ(calendar.cellDates.value(41), test.firstCell.addDays(41));
        QList<int> weeks;
        for (const QPushButton* week : calendar.wd)
            weeks.append(week->text().toInt());
        EXPECT_EQ(weeks, test.weeks) << test.month.toString().toStdString();
    }
}

TEST(MonthCalendar, PlaceholdersStayUntilTheFirstMonthAndOnlyShownDaysAreClicked)
{
    CustomCalendarWidget calendar;
    EXPECT_EQ(cellText(calendar, 10), u"31");
    EXPECT_EQ(calendar.monthName->text(), u"Month and year");

    calendar.showMonth(QDate(2010, 2, 10));
    EXPECT_EQ(calendar.monthName->text(), u"February 2010");
    QSignalSpy selected(&calendar, &CustomCalendarWidget::Sig_dateSelected);
    static_cast<CalendarDay*>(calendar.dayButtons[30])->click(); // 3 March
    EXPECT_TRUE(selected.isEmpty());
    static_cast<CalendarDay*>(calendar.dayButtons[9])->click();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toDate(), QDate(2010, 2, 10));

    calendar.refreshDayState(QDate(2011, 1, 1));
    calendar.refreshDayState(QDate(2010, 3, 2));
    EXPECT_EQ(state(calendar.dayButtons[29], "hasActions"), u"1");
    calendar.clearAll();
    for (const QPushButton* button : calendar.dayButtons)
        EXPECT_EQ(state(button, "hasActions"), u"0");
}

TEST(MonthCalendar, StepsByCalendarMonthsAndMarksTodayOnlyInItsMonth)
{
    CustomCalendarWidget calendar;
    calendar.showMonth(QDate(2010, 1, 31));
    calendar.goNextM();
    EXPECT_EQ(calendar.shownDate, QDate(2010, 2, 28));

    const QDate today = QDate::currentDate();
    calendar.showMonth(today);
    int current = 0;
    for (const QPushButton* button : calendar.dayButtons)
        current += state(button, "currentDate") == u"true" ? 1 : 0;
    EXPECT_EQ(current, 1);
    calendar.showMonth(today.addMonths(1));
    for (int cell = 0; cell < 42; ++cell) {
        if (calendar.cellDates.value(cell) == today) {
            EXPECT_EQ(state(calendar.dayButtons[cell], "currentDate"), u"false");
        }
    }
}

TEST(TimeField, TypingFillsBlanksAndRefusesTimesThatAreNone)
{
    TimeValidator validator;
    const struct
    {
        const char* text;
        int position;
        QValidator::State state;
        const char* after;
        int positionAfter;
    } cases[] = {
        {"  :  ", 0, QValidator::Intermediate, "00:00", 0},
        {"1 :  ", 1, QValidator::Intermediate, "10:00", 1},
        {"15:  ", 3, QValidator::Acceptable, "15:00", 3},
        {"15:4 ", 4, QValidator::Intermediate, "15:40", 4},
        {"15:45", 5, QValidator::Acceptable, "15:45", 5},
        {"25:00", 2, QValidator::Invalid, "25:00", 2},
        {"15:60", 4, QValidator::Intermediate, "15:06", 5},
        {"15:65", 4, QValidator::Invalid, "15:65", 4},
        {"12:60", 5, QValidator::Invalid, "12:60", 5},
        {"15:70", 4, QValidator::Invalid, "15:70", 4},
    };
    for (const auto& test : cases) {
        QString text = QString::fromLatin1(test.text);
        int position = test.position;
        EXPECT_EQ(validator.validate(text, position), test.state) << test.text;
        if (test.state != QValidator::Invalid) {
            EXPECT_EQ(text, QString::fromLatin1(test.after)) << test.text;
            EXPECT_EQ(position, test.positionAfter) << test.text;
        }
    }
}

TEST(TimeField, KeysThroughTheMaskGiveTheTimeAndAPastedSixtyIsRefused)
{
    ComplexDate field;
    QLineEdit* edit = field.hour->lineEdit();
    edit->clear();
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("1545"));
    EXPECT_EQ(edit->text(), u"15:45");
    EXPECT_EQ(field.time(), QTime(15, 45));

    edit->selectAll();
    edit->insert(QStringLiteral("12:60"));
    EXPECT_EQ(edit->text(), u"15:45");
    EXPECT_TRUE(field.time().isValid());
}

TEST(DateField, StartsTodayAtEightAndSelectsTheNearestHalfHour)
{
    ComplexDate field;
    EXPECT_EQ(field.date->text(), CustomCalendarWidget::dateText(QDate::currentDate()));
    EXPECT_EQ(field.time(), QTime(8, 0));
    EXPECT_EQ(field.previousTime, QTime(8, 0));
    EXPECT_TRUE(field.selectedDate.isNull());
    EXPECT_FALSE(field.dateTime().isValid());

    QSignalSpy changed(&field, &ComplexDate::Sig_timeChanged);
    field.setTime(QTime(10, 15));
    EXPECT_EQ(field.hour->currentIndex(), 21);
    EXPECT_EQ(field.hour->currentText(), u"10:15");
    // Each entry that the time falls near becomes current in turn; the exact time comes last.
    QList<QTime> emitted;
    for (const QList<QVariant>& signal : changed)
        emitted.append(signal[0].toTime());
    EXPECT_EQ(emitted, (QList<QTime>{QTime(10, 0), QTime(10, 30), QTime(10, 15)}));
    field.setTime(QTime(10, 0));
    EXPECT_EQ(field.hour->currentIndex(), 20);

    QSignalSpy dates(&field, &ComplexDate::Sig_dateChanged);
    field.setDate(QDate(2010, 3, 5));
    EXPECT_EQ(field.date->text(), u"Fri Mar 5 2010");
    EXPECT_EQ(field.dateTime(), QDateTime(QDate(2010, 3, 5), QTime(10, 0)));
    field.popup()->todayClicked();
    ASSERT_EQ(dates.size(), 2);
    EXPECT_EQ(dates.last()[0].toDate(), QDate::currentDate());
    EXPECT_EQ(field.selectedDate, QDate::currentDate());
    EXPECT_EQ(state(field.calButton, "onset"), u"false");
}

TEST(RecipientField, OffersContactsThatHoldTheLastFragment)
{
    QWidget dialog;
    InteractiveLineEdit field(&dialog);
    field.setSeparator(QStringLiteral(";"));
    field.setContacts({QStringLiteral("annex"), QStringLiteral("Banner"), QStringLiteral("cart")});
    const auto shown = [&]() {
        QStringList entries;
        if (field.popup() && field.popup()->isVisible()) {
            for (int row = 0; row < field.popup()->list->count(); ++row)
                entries.append(field.popup()->list->item(row)->text());
        }
        return entries;
    };
    const struct
    {
        const char* text;
        QStringList offered;
    } typing[] = {
        {"an", {}},  {"ann", {"annex", "Banner"}},      {"nex", {"annex"}},
        {"xyz", {}}, {"cart;ann", {"annex", "Banner"}},
    };
    for (const auto& test : typing) {
        field.setText(QString::fromLatin1(test.text));
        EXPECT_EQ(shown(), test.offered) << test.text;
    }
    field.popup()->list->setCurrentRow(0);
    emit field.popup()->Sig_Selected();
    EXPECT_EQ(field.text(), u"cart;annex;");
    EXPECT_TRUE(shown().isEmpty());

    field.setText(QStringLiteral("annex;ann"));
    field.popup()->list->setCurrentRow(0);
    emit field.popup()->Sig_Selected();
    EXPECT_EQ(field.text(), u"annex;annex;");
}

TEST(RecipientField, ContactsSortWithoutCaseAndTakenOnesCannotBeChosen)
{
    ContactsList list;
    list.setContacts(
        {QStringLiteral("bo"), QStringLiteral("Bo"), QStringLiteral("BO"), QStringLiteral("Ada")},
        {QStringLiteral("Ada")});
    ASSERT_EQ(list.list->count(), 2);
    EXPECT_EQ(list.list->item(0)->text(), u"Ada");
    EXPECT_EQ(list.list->item(1)->text(), u"BO");
    EXPECT_FALSE(list.list->item(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(list.height(), 250);
    EXPECT_EQ(list.width(), QFontMetrics(list.list->font()).horizontalAdvance(u"Ada"_qs) + 40);
}

TEST(TextEdit, KeepsItsLimitAndTheTextAsTyped)
{
    CustomQTextEdit edit;
    QObject::connect(&edit, &QTextEdit::textChanged, &edit, &CustomQTextEdit::doTextChanged);
    edit.maxLength = 255;
    edit.setPlainText(QString(300, u'x'));
    EXPECT_EQ(edit.toPlainText().size(), 255);
    EXPECT_EQ(edit.textCursor().position(), 255);

    // A cut text that looks like markup keeps its tags.
    edit.maxLength = 12;
    edit.setPlainText(QStringLiteral("<b>bold</b> and more"));
    EXPECT_EQ(edit.toPlainText(), u"<b>bold</b> ");

    // A character beyond the basic plane at the limit is not cut in half.
    edit.maxLength = 4;
    edit.setPlainText(QStringLiteral("abc\U0001F600d"));
    EXPECT_EQ(edit.toPlainText(), u"abc");

    edit.maxLength = -1;
    edit.setPlainText(QString(400, u'y'));
    EXPECT_EQ(edit.toPlainText().size(), 400);
}

TEST(WordWrapButton, BreaksTheTextAnewAtItsWidth)
{
    WordWrapButton button;
    button.resize(80, 20);
    button.setWrappedText(QString());
    EXPECT_EQ(button.text(), u" ");

    button.setWrappedText(QStringLiteral("[Click here to\nconnect a phone]"));
    const QStringList lines = button.text().split(u'\n');
    EXPECT_GT(lines.size(), 1);
    const QFontMetrics metrics(button.font());
    for (const QString& line : lines)
        EXPECT_LT(metrics.horizontalAdvance(line.trimmed()), 80 + 103) << line.toStdString();
    EXPECT_GE(button.height(), metrics.height() * 2);

    WordWrapButton tall;
    tall.resize(200, 300);
    tall.setWrappedText(QStringLiteral("one two"));
    EXPECT_EQ(tall.height(), 300);
}

TEST(MonthLabel, ShortensAWideTextInFrontOfItsYear)
{
    MonthLabel label;
    label.resize(60, 15);
    label.setElidedText(QStringLiteral("September 2011"));
    EXPECT_TRUE(label.text().endsWith(u"...2011")) << label.text().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), 60);
    label.resize(300, 15);
    label.setElidedText(QStringLiteral("June 2011"));
    EXPECT_EQ(label.text(), u"June 2011");
}

TEST(CallBalloon, StandsBesideTheIconWithinTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    const struct
    {
        int iconX;
        int left;
        int pointer;
    } cases[] = {{1200, 1017, 183}, {500, 474, 26}, {5, 1, 5}};
    for (const auto& test : cases) {
        const QRect icon(test.iconX, 1000, 16, 16);
        const auto placement = CustomBalloon::place(icon, screen, 263, 160, 20, false);
        EXPECT_EQ(placement.topLeft, QPoint(test.left, 1000 - 20 - 160)) << test.iconX;
        EXPECT_EQ(placement.pointer, test.pointer) << test.iconX;
    }
    const auto above = CustomBalloon::place(QRect(500, 0, 16, 16), screen, 263, 160, 20, true);
    EXPECT_EQ(above.topLeft.y(), 16);
}

TEST(CallBalloon, ShapeHasRoundedCornersAndAPointer)
{
    const QRegion below = CustomBalloon::buildShape(263, 160, 26, 20, false);
    EXPECT_TRUE(below.contains(QPoint(130, 80)));
    EXPECT_FALSE(below.contains(QPoint(0, 0)));
    EXPECT_TRUE(below.contains(QPoint(26, 175)));
    EXPECT_FALSE(below.contains(QPoint(200, 175)));

    const QRegion above = CustomBalloon::buildShape(263, 160, 26, 20, true);
    EXPECT_TRUE(above.contains(QPoint(26, 5)));
    EXPECT_TRUE(above.contains(QPoint(130, 100)));
    EXPECT_FALSE(above.contains(QPoint(200, 5)));
}

TEST(CallBalloon, RepliesToTheNumberAndClosesOnlyForItsPhone)
{
    CustomBalloon balloon(nullptr);
    balloon.setContent(QStringLiteral("111"), QStringLiteral("<b>Ada</b> is calling"),
                       QStringLiteral("+15550100"), QStringLiteral(" Ada; Lovelace "), QPixmap());
    EXPECT_EQ(balloon.contact_name->textFormat(), Qt::PlainText);
    EXPECT_TRUE(balloon.smsBurtton->isEnabled());
    QSignalSpy sms(&balloon, &CustomBalloon::Sig_showSMSDialog);
    balloon.smsBurtton->click();
    ASSERT_EQ(sms.size(), 1);
    EXPECT_EQ(sms[0][0].toString(), u"Ada Lovelace <+15550100>");
    EXPECT_EQ(sms[0][1].toString(), u"111");

    // Shown as any widget is, it places itself as a balloon.
    static_cast<QWidget&>(balloon).show();
    EXPECT_TRUE(balloon.tailOnTop);
    EXPECT_EQ(balloon.size(), QSize(263, 180));
    EXPECT_EQ(balloon.hdrspacer->height(), 24);
    balloon.closeIfNeeded(QStringLiteral("222"));
    EXPECT_TRUE(balloon.isVisible());
    QSignalSpy end(&balloon, &CustomBalloon::Sig_endCall);
    balloon.endCall->click();
    EXPECT_EQ(end.size(), 1);
    EXPECT_FALSE(balloon.isVisible());

    CustomBalloon hidden(nullptr);
    hidden.setContent(QStringLiteral("111"), QStringLiteral("Private number"), QString(), QString(),
                      QPixmap());
    EXPECT_FALSE(hidden.smsBurtton->isEnabled());
}
