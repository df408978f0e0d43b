/*
 * Shows a date in a read-only field and lets the user change it through a month selector that is
 * created at the first opening and then reused. A chosen date closes the selector and passes
 * through setDate(), which stores it, rewrites the text and emits dateChanged, but only if it
 * differs from the current one. The "onset" property is true from the click until a choice is made
 * or the selector closes itself.
 */
#include "almery/widgets/dateeditpopup.h"

#include "almery/widgets/calendarselector.h"
#include "corbane/services/systemdatetime.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

/// The line between text and button: one pixel wide, as tall as the field lets it be.
constexpr int kSeparatorWidth = 1;
constexpr int kSeparatorMostHeight = 1000;
constexpr QSize kChooserSize(20, 20);
constexpr int kLargest = 16777215;

/// The style sheet reads "onset", so a change of it needs a new look.
void setOnsetOf(QWidget* widget, bool open)
{
    widget->setProperty("onset", open ? QStringLiteral("true") : QStringLiteral("false"));
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

CDateEditPopup::CDateEditPopup(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
    , m_formats(CSystemDateTime::Instance())
{
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QGridLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("dateEdit"));
    m_edit->setMinimumSize(0, 0);
    m_edit->setMaximumSize(kLargest, kLargest);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setReadOnly(true);
    m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_separator = new QLabel(this);
    m_separator->setFixedWidth(kSeparatorWidth);
    m_separator->setMaximumHeight(kSeparatorMostHeight);
    // Ignored makes the layout disregard the label's size hint, so the line takes the row's height
    // without influencing it.
    m_separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_separator->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_separator->setFocusPolicy(Qt::NoFocus);
    m_chooser = new QPushButton(this);
    m_chooser->setFixedSize(kChooserSize);
    m_chooser->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_chooser->setFocusPolicy(Qt::NoFocus);
    // The style sheet may draw the button; without one it still shows what it opens.
    m_chooser->setIcon(m_chooser->style()->standardIcon(QStyle::SP_ArrowDown));
    layout->addWidget(m_edit, 0, 0);
    layout->addWidget(m_separator, 0, 1);
    layout->addWidget(m_chooser, 0, 2);
    setTabOrder(m_edit, m_chooser);

    setProperty("themeRole", QStringLiteral("calendarCombo"));
    setProperty("onset", QStringLiteral("false"));
    m_edit->setProperty("themeRole", QStringLiteral("dateEdit"));
    m_chooser->setProperty("themeRole", QStringLiteral("calChooser"));
    m_chooser->setProperty("onset", QStringLiteral("false"));
    m_separator->setProperty("themeRole", QStringLiteral("calendarComboSeparator"));

    connect(m_chooser, &QPushButton::clicked, this, &CDateEditPopup::onShowCalendar);
}

void CDateEditPopup::setDate(QDate date)
{
    // Choosing the date already shown therefore closes the selector without a dateChanged.
    if (date == m_date)
        return;
    m_date = date;
    showDate();
    emit dateChanged(m_date);
}

void CDateEditPopup::setYearHidden(bool hidden)
{
    m_yearHidden = hidden;
    showDate();
}

void CDateEditPopup::showDate()
{
    // The format is asked for each time, so setYearHidden() only has to call this again. An
    // invalid date gives an empty text, so the field is blank until a date is set.
    m_edit->setText(m_date.toString(m_formats->getShortDateFormat(!m_yearHidden)));
}

void CDateEditPopup::setOnset(bool open)
{
    // The frame itself is included because it carries the "calendarCombo" role that CComplexDate
    // gives to an inner frame.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_edit),
                            static_cast<QWidget*>(m_chooser)})
        setOnsetOf(widget, open);
}

void CDateEditPopup::onShowCalendar()
{
    setOnset(true);
    // The connections belong inside this block: made at each opening, they would add up and one
    // choice would run onDateSelected() several times.
    if (!m_selector) {
        m_selector = new CCalendarSelector(this);
        m_selector->setYearChangeEnabled(true);
        m_selector->hide();
        connect(m_selector, &CCalendarSelector::Sig_dateSelected, this,
                &CDateEditPopup::onDateSelected);
        connect(m_selector, &CCalendarSelector::Sig_out, this, &CDateEditPopup::onSelectorClosed);
    }
    // The button sits at the right end, or at the left end in a mirrored layout, and the selector
    // lines up with that end. For a field 120 wide and a selector 200 wide, x is 120 - 200 = -80
    // from left to right, and 0 from right to left.
    const bool rightToLeft = QApplication::layoutDirection() == Qt::RightToLeft;
    const QPoint corner =
        rightToLeft ? rect().bottomLeft() : QPoint(width() - m_selector->width(), height());
    m_selector->move(mapToGlobal(corner));
    // With no date yet, the selector keeps whatever date it has; an invalid one is never passed
    // on.
    if (m_date.isValid() && m_selector->date() != m_date)
        m_selector->setDate(m_date);
    m_selector->show();
}

void CDateEditPopup::onDateSelected(QDate date)
{
    setOnset(false);
    // The selector exists only after a first opening, and a subclass can call this slot before
    // that.
    if (m_selector)
        m_selector->hide();
    setDate(date);
}

void CDateEditPopup::onSelectorClosed()
{
    setOnset(false);
}
