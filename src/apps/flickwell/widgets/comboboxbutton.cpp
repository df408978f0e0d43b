/*
 * Paints a drop-down button entirely by itself and opens its menu on a left press or an Enter key.
 * showMenu() waits in exec() until the menu closes, then copies the chosen action's text and icon
 * to the button. The background is picked anew at each paint from the menu, focus and mouse state.
 */
#include "flickwell/widgets/comboboxbutton.h"

#include "flickwell/widgets/keys.h"

#include <QAction>
#include <QPainter>
#include <QStyle>

namespace flickwell {
namespace {

constexpr int kIconSide = 18;
constexpr int kIconMargin = 5;
constexpr int kTextMargin = 8;
constexpr int kArrowWidth = 18;
constexpr QPoint kMenuOffset(1, 2);
constexpr int kMenuNarrowerBy = 3;

} // namespace

CComboBoxButton::CComboBoxButton(QWidget* parent)
    : QPushButton(parent)
    , m_menu(new CComboBoxMenu(this))
{
    // Makes Qt repaint when the mouse enters or leaves, which the rollover picture in face()
    // depends on.
    setAttribute(Qt::WA_Hover);
    setFixedSize(face().size());
}

void CComboBoxButton::updateFromSelection()
{
    const QAction* chosen = m_menu->selectedAction();
    // In an action's text "&&" stands for a plain ampersand, so "Q&&A" is shown as "Q&A".
    m_text = chosen ? chosen->text().replace("&&", "&") : QString();
    setAccessibleName(m_text);
    setIcon(chosen ? chosen->icon() : QIcon());
    update();
}

void CComboBoxButton::selectByData(const QString& value)
{
    m_menu->selectByData(value);
    updateFromSelection();
}

void CComboBoxButton::showMenu()
{
    if (m_menu->isRunning())
        return;
    update();
    m_menu->setFont(font());
    m_menu->layoutItems();
    if (m_menu->exec(mapToGlobal(rect().bottomLeft()) + kMenuOffset))
        emit triggered();
    updateFromSelection();
}

void CComboBoxButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        showMenu();
}

void CComboBoxButton::keyPressEvent(QKeyEvent* event)
{
    if (hasFocus() && isEnterKey(event))
        showMenu();
    else
        QPushButton::keyPressEvent(event);
}

QPixmap CComboBoxButton::face() const
{
    const char* name = "20134_Drop-Down-BG-up";
    if (m_menu->isRunning())
        name = "20136_Drop-Down-BG-down";
    else if (isEnabled() && (hasFocus() || underMouse()))
        name = "20135_Drop-Down-BG-rollo";
    return QPixmap(QString(":/Images/zorv%1%2.png").arg(name, isRightToLeft() ? "_RtL" : ""));
}

void CComboBoxButton::paintEvent(QPaintEvent*)
{
    const auto placed = [this](const QRect& area) {
        // Areas are given for left-to-right and mirrored otherwise: in a button 100 wide, the 18
        // wide icon at 5 moves to 77.
        return QStyle::visualRect(layoutDirection(), rect(), area);
    };
    QPainter painter(this);
    painter.drawPixmap(rect(), face());
    icon().paint(&painter, placed({kIconMargin, (height() - kIconSide) / 2, kIconSide, kIconSide}));

    // Text starts at 8 without an icon and at 26 with one, 3 past the icon's end at 23.
    const int textStart = icon().isNull() ? kTextMargin : kIconSide + kTextMargin;
    const QRect textArea = rect().adjusted(textStart, 0, -kArrowWidth, 0);
    painter.drawText(placed(textArea), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, textArea.width()));
}

void CComboBoxButton::resizeEvent(QResizeEvent*)
{
    // The menu follows the button's width, so a button 200 wide gives a minimum of 197.
    m_menu->setMinimumWidth(width() - kMenuNarrowerBy);
    m_menu->layoutItems();
}

} // namespace flickwell
