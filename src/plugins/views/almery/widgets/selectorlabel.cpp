/*
 * Builds a menu of months or years from the label's own text at each left click and reports the
 * choice as a number. setSelectorType() must come first, since without its menu a click does
 * nothing.
 */
#include "almery/widgets/selectorlabel.h"

#include "almery/model/calendartexts.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kYearsBefore = 5;
constexpr int kYearsAfter = 4;
/// Enough of a month's name to know it when the label shows it cut short.
constexpr int kMonthKeyLength = 4;

} // namespace

CSelectorLabel::CSelectorLabel(QWidget* parent)
    : QLabel(parent)
{
    setProperty("themeRole", QStringLiteral("selectionLabel"));
    setProperty("selectionLabelType", QStringLiteral("default"));
}

void CSelectorLabel::setSelectorType(SelectorType type)
{
    m_type = type;
    // Deleting the menu also drops its connections and entries, so the type can be changed at any
    // time without double signals.
    delete m_menu;
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::triggered, this, &CSelectorLabel::doSelected);
    connect(m_menu, &QMenu::aboutToHide, this, &CSelectorLabel::Sig_selectionAborted);
}

void CSelectorLabel::doSelected(QAction* action)
{
    emit Sig_doSelected(m_type, action->data().toInt());
}

QAction* CSelectorLabel::fillYears()
{
    // The text must be a plain number: 2024 offers 2019 to 2028 and marks 2024.
    const int shown = text().toInt();
    QAction* marked = nullptr;
    for (int year = shown - kYearsBefore; year <= shown + kYearsAfter; ++year) {
        QAction* action = m_menu->addAction(QString::number(year));
        action->setData(year);
        if (year == shown)
            marked = action;
    }
    return marked;
}

QAction* CSelectorLabel::fillMonths()
{
    // Four letters tell the French "juin" from "juillet", where three would not.
    const QString key = text().trimmed().left(kMonthKeyLength).toLower();
    QAction* marked = nullptr;
    for (int month = 1; month <= 12; ++month) {
        QAction* action = m_menu->addAction(almery::longMonthName(month));
        action->setData(month);
        if (action->text().trimmed().toLower().startsWith(key))
            marked = action;
    }
    return marked;
}

void CSelectorLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_menu)
        return;
    m_menu->clear();
    QAction* marked = m_type == MonthSelector ? fillMonths() : fillYears();
    // Has to precede exec(), which returns only after the menu has closed.
    emit Sig_selectionStarted();
    if (marked) {
        // Showing the menu under the pointer lets the pointer decide which entry is active, so the
        // mark is set again once the menu is up.
        QMenu* menu = m_menu;
        // Runs in the event loop that exec() starts below. With the menu as context, the call is
        // dropped if the menu is deleted first.
        QTimer::singleShot(0, menu, [menu, marked] { menu->setActiveAction(marked); });
    }
    m_menu->exec(QCursor::pos(), marked);
}
