/*
 * Joins a read-only date line, its month pop-up and an editable time list into one field that
 * reports changes through `Sig_dateChanged` and `Sig_timeChanged`. The date lives in
 * `selectedDate`, and its line only displays it; the time has no member of its own and is parsed
 * from the list's text on each call of `time()`. The pop-up ends in one of two ways:
 * `hideCalendar` takes a picked date, while `doSigOut` only resets the look of the open field.
 */
#include "harvane/widgets/complexdate.h"

#include "harvane/widgets/calendarselector.h"
#include "harvane/widgets/customcalendarwidget.h"
#include "harvane/widgets/customeditablecombo.h"
#include "harvane/widgets/monthgrid.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QStylePainter>

namespace harvane {
namespace {

// Used both to parse and to write times, so the entries made by `fillTimes` have to keep this
// form.
const QString kTimeFormat = QStringLiteral("hh:mm");
/// 08:00 in the list of half hours.
constexpr int kFirstShownEntry = 16;
/// An entry stands for the times less than this many minutes from it.
constexpr int kEntryReachMinutes = 30;

} // namespace

ComplexDate::ComplexDate(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    m_popup = new CalendarSelector(this);
    m_popup->hide();
    connect(calButton, &QPushButton::clicked, this, &ComplexDate::showCalendar);

    date->setReadOnly(true);
    // Only the text shows today; `selectedDate` is not set, so `dateTime()` is invalid until a
    // date is picked or set.
    date->setText(CustomCalendarWidget::dateText(QDate::currentDate()));
    fillTimes();
    // Entry 16 is 16 / 2 = 8 o'clock. This precedes the connections below, so construction emits
    // no `Sig_timeChanged`, and `previousTime` reads the text it leaves.
    hour->setCurrentIndex(kFirstShownEntry);
    previousTime = time();
    hour->prepareLineEdit();

    connect(m_popup, &CalendarSelector::Sig_dateSelected, this, &ComplexDate::hideCalendar);
    connect(m_popup, &CalendarSelector::Sig_out, this, &ComplexDate::doSigOut);
    connect(hour, &QComboBox::currentIndexChanged, this, &ComplexDate::doTimeSelected);
    connectLineEdit(hour->lineEdit());
    // The time list gets a new line edit each time its list closes.
    connect(hour, &CustomEditableCombo::lineEditReplaced, this, &ComplexDate::connectLineEdit);
}

ComplexDate::~ComplexDate()
{
    // The pop-up is also a child of this widget; deleting it here detaches it, so the base
    // destructor does not delete it again.
    delete m_popup;
}

void ComplexDate::fillTimes()
{
    // Hour h fills entries 2h and 2h + 1: 09:00 is entry 18 and 09:30 is entry 19.
    for (int h = 0; h < 24; ++h) {
        const QString hourText = QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
        hour->addItem(hourText + QStringLiteral(":00"));
        hour->addItem(hourText + QStringLiteral(":30"));
    }
}

void ComplexDate::connectLineEdit(QLineEdit* edit)
{
    if (edit)
        connect(edit, &QLineEdit::editingFinished, this, &ComplexDate::doEdited);
}

void ComplexDate::setDate(QDate d)
{
    m_popup->calendar->showMonth(d);
    selectedDate = d;
    date->setText(CustomCalendarWidget::dateText(d));
    // Emitted last, so that receivers already read the new `selectedDate`, and emitted even when
    // the date is unchanged.
    emit Sig_dateChanged(d);
}

void ComplexDate::setTime(QTime t)
{
    // The loop does not stop at a match, so the last one wins: 09:10 is 10 minutes from 09:00 and
    // 20 from 09:30, which leaves 09:30 current. Each change of index also emits `Sig_timeChanged`
    // through `doTimeSelected`.
    for (int index = 0; index < hour->count(); ++index) {
        const QTime entry = QTime::fromString(hour->itemText(index), kTimeFormat);
        const bool sameHour = entry.hour() == t.hour();
        const bool near = entry.minute() == t.minute()
                          || std::abs(entry.minute() - t.minute()) < kEntryReachMinutes;
        if (sameHour && near)
            hour->setCurrentIndex(index);
    }
    // Replaces the chosen entry's text with the exact time, such as 09:10, which `time()` then
    // returns. A null time matches no entry and empties the text.
    hour->setEditText(t.toString(kTimeFormat));
    emit Sig_timeChanged(t);
}

QTime ComplexDate::time() const
{
    return QTime::fromString(hour->currentText().trimmed(), kTimeFormat);
}

QDateTime ComplexDate::dateTime() const
{
    return QDateTime(selectedDate, time(), Qt::LocalTime);
}

void ComplexDate::setOnset(bool on)
{
    calendarComboFrame->setProperty("onset", stateText(on));
    date->setProperty("onset", stateText(on));
    calButton->setProperty("onset", stateText(on));
    // Style sheet rules that depend on a property are not evaluated again when it changes;
    // polishing anew applies them.
    QStyle* style = QApplication::style();
    for (QWidget* widget : {static_cast<QWidget*>(date), static_cast<QWidget*>(calendarComboFrame),
                            static_cast<QWidget*>(calButton)}) {
        style->unpolish(widget);
        style->polish(widget);
    }
}

void ComplexDate::showCalendar()
{
    setOnset(true);
    if (!m_popup || m_popup->isVisible())
        return;
    // Puts the pop-up under the frame with right edges aligned: a frame at x 30, 110 wide, and a
    // pop-up 146 wide give 30 + 110 - 146 = -6, so it starts 6 pixels left of this widget.
    const QPoint corner(calendarComboFrame->x() + calendarComboFrame->width() - m_popup->width(),
                        calendarComboFrame->y() + calendarComboFrame->height());
    m_popup->move(mapToGlobal(corner));
    m_popup->show();
}

void ComplexDate::hideCalendar(QDate d)
{
    // Hiding the pop-up directly emits no `Sig_out`, so the open look has to be reset here too.
    setOnset(false);
    m_popup->hide();
    date->setText(CustomCalendarWidget::dateText(d));
    selectedDate = d;
    emit Sig_dateChanged(d);
}

void ComplexDate::doTimeSelected()
{
    emit Sig_timeChanged(time());
}

void ComplexDate::doEdited()
{
    emit Sig_timeChanged(time());
}

void ComplexDate::doSigOut()
{
    setOnset(false);
}

void ComplexDate::paintEvent(QPaintEvent*)
{
    // A plain `QWidget` subclass has to draw this primitive itself for its style sheet background
    // to appear.
    QStylePainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_Widget, option);
}

} // namespace harvane
