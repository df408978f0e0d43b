/*
 * Lays out a read-only date with its button and an editable list of 48 times in one row. The
 * chosen date is kept in m_date, while the time has no field of its own: time() parses the list's
 * text on each call. The button opens the month selector below the date; a date chosen there, or
 * given to setDate(), goes to the text and m_date before Sig_dateChanged is emitted. The "onset"
 * property is true while the selector is open and changes the look of the date's parts.
 */
#include "almery/widgets/complexdate.h"

#include "almery/model/calendartexts.h"
#include "almery/widgets/calendarselector.h"
#include "almery/widgets/customeditablecombo.h"
#include "almery/widgets/timevalidator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr int kHeight = 26;
constexpr int kControlHeight = 20;
constexpr QSize kDateFrameSize(110, 20);
/// Room beside the date text: the text's margins, the separator and the button.
constexpr int kDateFrameExtraWidth = 12 + 1 + 20;
/// A date whose short text is among the widest.
QDate wideDate()
{
    return QDate(2000, 9, 27);
}
/// The line between text and button: one pixel wide, as tall as the field lets it be.
constexpr int kSeparatorWidth = 1;
constexpr int kSeparatorMostHeight = 1000;
constexpr QSize kChooserSize(20, 20);
constexpr int kLargest = 16777215;
// Entries run two an hour from 00:00, so 08:00 is entry 2 * 8 = 16 and 08:30 is entry 17.
constexpr int kFirstWorkingHalfHour = 16; ///< 08:00
const char kTimeFormat[] = "hh:mm";
constexpr int kHalfHourMinutes = 30;

// Style sheet rules are not applied anew when a dynamic property changes, so the widget is
// unpolished and polished once the property is set; without that it would keep its former look.
void setOnsetOf(QWidget* widget, bool open)
{
    widget->setProperty("onset", open ? QStringLiteral("true") : QStringLiteral("false"));
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// The layout that takes a spacer owns it, so each place in the row needs one of its own.
QSpacerItem* fixedSpacer()
{
    return new QSpacerItem(10, 22, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

} // namespace

CComplexDate::CComplexDate(QWidget* parent)
    : QWidget(parent)
{
    // Equal least and greatest heights fix the height at 26 pixels and leave the width to the
    // layout.
    setMinimumSize(0, kHeight);
    setMaximumSize(kLargest, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setProperty("themeRole", QStringLiteral("complexDate"));

    buildDateFrame();
    buildTimeList();
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Takes the spare width, so the date and the time keep to the right.
    row->addItem(new QSpacerItem(29, 22, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_dateFrame);
    row->addItem(fixedSpacer());
    row->addWidget(m_timeList);
    row->addItem(fixedSpacer());
    grid->addLayout(row, 0, 0);
    setTabOrder(m_edit, m_timeList);
    setTabOrder(m_timeList, m_chooser);

    m_selector = new CCalendarSelector(this);
    m_selector->hide();
    connect(m_chooser, &QPushButton::clicked, this, &CComplexDate::showCalendar);

    m_edit->setReadOnly(true);
    // Fills in the text only: m_date stays null and no signal is emitted.
    showDate(QDate::currentDate());
    for (int hour = 0; hour < 24; ++hour) {
        const QString text = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
        m_timeList->addItem(text + QStringLiteral(":00"));
        m_timeList->addItem(text + QStringLiteral(":30"));
    }
    m_timeList->setCurrentIndex(kFirstWorkingHalfHour);
    // Read after entry 16 is selected, because time() parses the current text; the default time
    // starts as 08:00.
    m_defaultTime = time();
    m_timeList->lineEdit()->setInputMask(QStringLiteral("00:00"));
    m_timeList->lineEdit()->setValidator(new CTimeValidator(m_timeList->lineEdit()));

    // Connected last, so that filling the list and selecting its first shown entry above emit no
    // Sig_timeChanged.
    connect(m_selector, &CCalendarSelector::Sig_dateSelected, this, &CComplexDate::hideCalendar);
    connect(m_selector, &CCalendarSelector::Sig_out, this, &CComplexDate::doSigOut);
    connect(m_timeList, &QComboBox::currentIndexChanged, this, &CComplexDate::doTimeSelected);
    connect(m_timeList->lineEdit(), &QLineEdit::editingFinished, this, &CComplexDate::doEdited);
}

void CComplexDate::buildDateFrame()
{
    m_dateFrame = new QFrame(this);
    m_dateFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The width follows the font but never drops below 110: a text of 90 pixels gives 90 + 33 =
    // 123, one of 70 gives 103 and so 110.
    const int textWidth = fontMetrics().horizontalAdvance(almery::fullDateText(wideDate(), true));
    m_dateFrame->setFixedSize(std::max(kDateFrameSize.width(), textWidth + kDateFrameExtraWidth),
                              kDateFrameSize.height());
    m_dateFrame->setFrameShape(QFrame::StyledPanel);
    m_dateFrame->setFrameShadow(QFrame::Raised);
    auto* layout = new QGridLayout(m_dateFrame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_edit = new QLineEdit(m_dateFrame);
    m_edit->setObjectName(QStringLiteral("date"));
    m_edit->setMinimumSize(0, kControlHeight);
    m_edit->setMaximumSize(kLargest, kControlHeight);
    m_separator = new QLabel(m_dateFrame);
    m_separator->setFixedWidth(kSeparatorWidth);
    m_separator->setMaximumHeight(kSeparatorMostHeight);
    // Ignored makes the layout disregard the label's size hint, so the line fills the row's height
    // without influencing it.
    m_separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_separator->setFocusPolicy(Qt::NoFocus);
    m_chooser = new QPushButton(m_dateFrame);
    m_chooser->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_chooser->setFixedSize(kChooserSize);
    m_chooser->setFocusPolicy(Qt::NoFocus);
    // The style sheet may draw the button; without one it still shows what it opens.
    m_chooser->setIcon(m_chooser->style()->standardIcon(QStyle::SP_ArrowDown));
    layout->addWidget(m_edit, 0, 0);
    layout->addWidget(m_separator, 0, 1);
    layout->addWidget(m_chooser, 0, 2);

    m_dateFrame->setProperty("themeRole", QStringLiteral("calendarCombo"));
    m_dateFrame->setProperty("onset", QStringLiteral("false"));
    m_edit->setProperty("themeRole", QStringLiteral("dateEdit"));
    m_chooser->setProperty("themeRole", QStringLiteral("calChooser"));
    m_chooser->setProperty("onset", QStringLiteral("false"));
    m_separator->setProperty("themeRole", QStringLiteral("calendarComboSeparator"));
}

void CComplexDate::buildTimeList()
{
    m_timeList = new CCustomEditableCombo(this);
    m_timeList->setMinimumSize(0, kControlHeight);
    m_timeList->setMaximumSize(kLargest, kControlHeight);
    m_timeList->setFocusPolicy(Qt::StrongFocus);
    m_timeList->setAutoFillBackground(false);
    m_timeList->setEditable(true);
    m_timeList->setInsertPolicy(QComboBox::NoInsert);
    m_timeList->setProperty("themeRole", QStringLiteral("genericControl"));
    m_timeList->setProperty("specControl", QStringLiteral("complexDate.combo"));
}

void CComplexDate::showDate(QDate date)
{
    m_edit->setText(almery::fullDateText(date, true));
    // setText() leaves the cursor at the end; moving it to the front keeps the start of a long
    // date in view.
    m_edit->setCursorPosition(0);
}

void CComplexDate::setOnset(bool open)
{
    // The casts give the list a single element type, which the braces need to compile. The
    // separator is left out because it carries no "onset".
    for (QWidget* widget : {static_cast<QWidget*>(m_dateFrame), static_cast<QWidget*>(m_edit),
                            static_cast<QWidget*>(m_chooser)})
        setOnsetOf(widget, open);
}

void CComplexDate::showCalendar()
{
    setOnset(true);
    if (!m_selector->isHidden())
        return;
    // Lines up the right edges of selector and date, just below the date. With the date at x 50,
    // 110 wide, and a selector 200 wide, x is 50 + 110 - 200 = -40, which is 40 pixels left of
    // this widget.
    const QPoint corner(m_dateFrame->x() + m_dateFrame->width() - m_selector->width(),
                        m_dateFrame->y() + m_dateFrame->height());
    m_selector->move(mapToGlobal(corner));
    m_selector->show();
}

// Takes a date chosen in the selector. m_date is stored before the signal, so a listener that
// calls date() gets the new one.
void CComplexDate::hideCalendar(QDate d)
{
    setOnset(false);
    m_selector->hide();
    showDate(d);
    m_date = d;
    emit Sig_dateChanged(d);
}

void CComplexDate::doSigOut()
{
    // The selector closed without a choice, so only the look is reset and the date stays.
    setOnset(false);
}

void CComplexDate::setDate(QDate date)
{
    // A date set from code must reach the selector too; hideCalendar() can omit this because its
    // date comes from there. Unlike CDateEditPopup, this method announces an equal date as well.
    m_selector->setDate(date);
    m_date = date;
    showDate(date);
    emit Sig_dateChanged(date);
}

QTime CComplexDate::time() const
{
    return QTime::fromString(m_timeList->currentText().trimmed(), QLatin1StringView(kTimeFormat));
}

void CComplexDate::setTime(QTime time)
{
    const QString text = time.toString(QLatin1StringView(kTimeFormat));
    m_timeList->setEditText(text);
    for (int i = 0; i < m_timeList->count(); ++i) {
        const QTime entry =
            QTime::fromString(m_timeList->itemText(i), QLatin1StringView(kTimeFormat));
        if (entry.hour() == time.hour()
            && std::abs(entry.minute() - time.minute()) < kHalfHourMinutes) {
            m_timeList->setCurrentIndex(i);
            // Selecting an entry puts that entry's text in the field, so the exact time is written
            // again: 10:45 selects 10:30 but still reads 10:45.
            m_timeList->setEditText(text);
        }
    }
    // Selecting another entry above already emits the signal through doTimeSelected(), so one call
    // can announce more than one time; the exact one comes last.
    emit Sig_timeChanged(time);
}

QDateTime CComplexDate::dateTime() const
{
    // Without a date the result is invalid. With a date but no valid time, QDateTime takes
    // midnight, so a caller that must tell the two apart has to check time().
    return QDateTime(m_date, time());
}

void CComplexDate::setDateTime(const QDateTime& dateTime)
{
    // The date is announced before the time is set, so a listener that reads dateTime() on
    // Sig_dateChanged still gets the former time.
    setDate(dateTime.date());
    setTime(dateTime.time());
}

void CComplexDate::setDateVisible(bool visible)
{
    m_dateFrame->setVisible(visible);
}

void CComplexDate::setTimeVisible(bool visible)
{
    m_timeList->setVisible(visible);
}

void CComplexDate::doTimeSelected()
{
    emit Sig_timeChanged(time());
}

void CComplexDate::doEdited()
{
    emit Sig_timeChanged(time());
}

void CComplexDate::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // A QWidget subclass with its own paintEvent() has to draw this primitive for a style sheet's
    // background and border to appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
