/*
 * Builds the caption strip in code and lets the mouse move the window it belongs to. The
 * constructor creates the child widgets first, then gives the buttons their roles, looks up the
 * window to drag and fills in the texts. After that a left press stores a start point, each move
 * shifts the window by the step since the last one, and the release ends the drag. The buttons are
 * not connected here: the owner of the bar wires their `clicked` signals.
 */
#include "harvane/mainwindow/captionbar.h"

#include "harvane/base/util.h"
#include "harvane/mainwindow/captionbarsysmenulabel.h"
#include "harvane/mainwindow/captionbutton.h"
#include "harvane/mainwindow/mainwindow.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace harvane {

namespace {

constexpr char kWindowStatus[] = "windowStatus";
constexpr int kBarWidth = 430;
constexpr int kBarHeight = 60;
constexpr int kBarMaximumHeight = 100;
constexpr int kMenuBarHeight = 20;

// The layout that the blank is added to takes ownership of it.
QSpacerItem* spacer(int width, QSizePolicy::Policy horizontal)
{
    return new QSpacerItem(width, 28, horizontal, QSizePolicy::Minimum);
}

} // namespace

QellCaptionBar::QellCaptionBar(QWidget* parent)
    : QWidget(parent)
{
    // Has to come first, since the lines below use the child widgets that it creates.
    buildForm();
    setButtonRoles();
    // Looked up once, so moving the bar to another parent later would not change which window is
    // dragged. Null when no ancestor fits; a drag then does nothing.
    m_controlledWindow = findControlledWindow(parent);
    appLabel->setText(appLabel->text().arg(QellUtil::uiManufacturer()));

    buttonClose->setToolTip(tr("[Click here to close the window.]", "Tool tip"));
    buttonMinimize->setToolTip(tr("[Click here to minimise the window.]", "Tool tip"));
    buttonClose->setAccessibleName(buttonClose->toolTip());
    buttonMinimize->setAccessibleName(buttonMinimize->toolTip());
}

void QellCaptionBar::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(u"QellCaptionBarClass"_qs);
    resize(kBarWidth, kBarHeight);
    setMinimumSize(kBarWidth, kBarHeight);
    setMaximumSize(QWIDGETSIZE_MAX, kBarMaximumHeight);
    // The width may grow freely, while the height keeps to the size hint within the limits of 60
    // and 100 pixels set above.
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setWindowTitle(
        QCoreApplication::translate("QellCaptionBarClass", "QellCaptionBar", "Do not translate"));
    setProperty(qell::kThemeRole, u"captionBar"_qs);
    setProperty(kWindowStatus, u"activated"_qs);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buildTopRow());

    separator = new QLabel(this);
    separator->setObjectName(u"separator"_qs);
    separator->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    separator->setMinimumSize(0, 2);
    separator->setMaximumSize(QWIDGETSIZE_MAX, 2);
    separator->setAutoFillBackground(false);
    separator->setProperty(qell::kThemeRole, u"captionBar.separator"_qs);
    separator->setProperty(kWindowStatus, u"activated"_qs);
    layout->addWidget(separator);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"menuBar"_qs);
    // Keeps the menus inside the bar on a platform that would otherwise show them in a global menu
    // bar.
    menuBar->setNativeMenuBar(false);
    menuBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // The main window replaces this width in `resizeWindowToFit`, with 360 or 430 pixels.
    menuBar->setMinimumSize(kBarWidth, kMenuBarHeight);
    menuBar->setFont(QFont(u"MS Shell Dlg 2"_qs));
    menuBar->setProperty(qell::kThemeRole, u"genericControl"_qs);
    menuBar->setProperty("windowState", u"activated"_qs);
    layout->addWidget(menuBar);
}

// The widgets get the bar as their parent at once, but the returned row has no owner until the
// caller adds it to a layout.
QLayout* QellCaptionBar::buildTopRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addItem(spacer(11, QSizePolicy::Fixed));

    appIcon = new QellCaptionBarSysMenuLabel(this);
    appIcon->setObjectName(u"appIcon"_qs);
    appIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    appIcon->setMinimumSize(0, 23);
    appIcon->setTextFormat(Qt::PlainText);
    appIcon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    appIcon->setTextInteractionFlags(Qt::NoTextInteraction);
    appIcon->setText(
        QCoreApplication::translate("QellCaptionBarClass", "Icon", "Do not translate"));
    appIcon->setProperty(qell::kThemeRole, u"captionBar.appIcon"_qs);
    row->addWidget(appIcon);
    row->addItem(spacer(8, QSizePolicy::Fixed));

    appLabel = new QLabel(this);
    appLabel->setObjectName(u"appLabel"_qs);
    appLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    appLabel->setMinimumSize(200, 23);
    appLabel->setTextFormat(Qt::RichText);
    appLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    appLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    appLabel->setText(QCoreApplication::translate("QellCaptionBarClass", "[%1 Harvane]"));
    appLabel->setProperty(qell::kThemeRole, u"captionBar.appLabel"_qs);
    row->addWidget(appLabel);
    row->addItem(spacer(10, QSizePolicy::Preferred));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttonMinimize = new CaptionButton(this);
    buttonMinimize->setObjectName(u"buttonMinimize"_qs);
    buttonClose = new CaptionButton(this);
    buttonClose->setObjectName(u"buttonClose"_qs);
    for (CaptionButton* button : {buttonMinimize, buttonClose}) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setProperty(kWindowStatus, u"activated"_qs);
        buttons->addWidget(button);
    }
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->setSpacing(0);
    buttonColumn->addLayout(buttons);
    // Leaves up to 9 pixels below the buttons, so that they sit towards the top edge of the row.
    buttonColumn->addItem(new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Maximum));
    row->addLayout(buttonColumn);
    row->addItem(spacer(11, QSizePolicy::Fixed));
    return row;
}

// A style sheet does not look again at its property selectors when a property changes. The buttons
// are therefore unpolished before they get their new role and polished after it. The direction is
// read at this moment only.
void QellCaptionBar::setButtonRoles()
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    for (CaptionButton* button : {buttonClose, buttonMinimize})
        style()->unpolish(button);
    buttonClose->setProperty(qell::kThemeRole, rightToLeft ? u"captionBar.closeButtonRTL"_qs
                                                           : u"captionBar.closeButton"_qs);
    buttonMinimize->setProperty(qell::kThemeRole, rightToLeft ? u"captionBar.minimizeButtonRTL"_qs
                                                              : u"captionBar.minimizeButton"_qs);
    for (CaptionButton* button : {buttonClose, buttonMinimize})
        style()->polish(button);
}

// The search starts with `parent` itself and ends at the nearest main window or dialog. It also
// works while the main window's constructor body builds the bar, because the object already has
// its own type there.
QWidget* QellCaptionBar::findControlledWindow(QWidget* parent)
{
    for (QWidget* widget = parent; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QellMainWindow*>(widget) || qobject_cast<QDialog*>(widget))
            return widget;
    }
    return nullptr;
}

void QellCaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Global coordinates are needed: the bar moves along with the window, so positions within the
    // bar would shift during the drag.
    m_lastGlobalPos = event->globalPosition().toPoint();
    m_dragging = true;
}

void QellCaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    // The flag is set only by a press that reached this bar, so a button held down since a press
    // elsewhere does not move the window.
    if (!(event->buttons() & Qt::LeftButton) || !m_dragging || !m_controlledWindow)
        return;
    const QPoint position = event->globalPosition().toPoint();
    // With the window at (100, 50), the last point (300, 200) and the new one (310, 195), the
    // window goes to (110, 45).
    m_controlledWindow->move(m_controlledWindow->pos() + position - m_lastGlobalPos);
    m_lastGlobalPos = position;
}

void QellCaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_lastGlobalPos = QPoint(-1, -1);
    m_dragging = false;
}

void QellCaptionBar::paintEvent(QPaintEvent*)
{
    // A direct subclass of QWidget shows the background of a style sheet only if it draws this
    // primitive itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace harvane
