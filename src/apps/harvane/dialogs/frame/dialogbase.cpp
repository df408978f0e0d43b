/*
 * Gives dialogs a frameless window that sizes, places and drags itself. On showing, the style is
 * applied first, then the height is fitted, and only then is the dialog centred, since each step
 * depends on the one before. Presses on the caption bar start a drag that the move events carry on
 * until the left button is released. A change of the application's focus window can make the
 * dialog ask for activation again.
 */
#include "harvane/dialogs/frame/dialogbase.h"

#include "harvane/base/util.h"
#include "harvane/mainwindow/captionbutton.h"

#include "platform/widgets/windowplacement.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QWindow>

namespace harvane {

namespace {

/// Whether `window` is the owner of `dialog`, or an owner of that owner, and so on.
bool standsOver(const QWindow& dialog, const QWindow* window)
{
    // The walk starts at the dialog's owner, so the dialog does not stand over itself. A null
    // window matches nothing, so focus that leaves the application is not taken back.
    for (const QWindow* owner = dialog.transientParent(); owner; owner = owner->transientParent()) {
        if (owner == window)
            return true;
    }
    return false;
}

} // namespace

QellDialogBase::QellDialogBase(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    manufacturer = QellUtil::uiManufacturer();

    // The form's title holds a %1 for the manufacturer; it is read once, before the label is
    // overwritten.
    const QString title = appLabel->text();
    appLabel->setText(title.arg(manufacturer));
    setWindowTitle(title.arg(manufacturer));

    setToolTipAndName(buttonClose, tr("[Close this dialog.]", "This is a tooltip."));
    setWindowModality(Qt::WindowModal);
    style()->polish(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &QellDialogBase::takeBackActivation);
}

QellDialogBase::~QellDialogBase() = default;

void QellDialogBase::setTitle(const QString& text)
{
    appLabel->setText(text);
}

void QellDialogBase::setToolTipAndName(QWidget* widget, const QString& tip)
{
    widget->setToolTip(tip);
    widget->setAccessibleName(tip);
}

void QellDialogBase::repolish(QWidget* widget)
{
    QApplication::style()->unpolish(widget);
    QApplication::style()->polish(widget);
    widget->update();
}

void QellDialogBase::setVisible(bool visible)
{
    // Only a change from hidden to shown places the dialog; a second call on a visible one leaves
    // it where the user dragged it.
    const bool placed = visible && !isVisible() && placeBeforeShowing();
    QDialog::setVisible(visible);
    // As the toolkit's own centring does, a place taken here is no place of the caller's: the
    // next showing centres the dialog again.
    if (placed)
        setAttribute(Qt::WA_Moved, false);
}

bool QellDialogBase::placeBeforeShowing()
{
    ensurePolished();
    if (!testAttribute(Qt::WA_Resized)) {
        adjustSize();
        setAttribute(Qt::WA_Resized, false);
    }
    fitHeight();
    // A place set by the caller is kept, though the height has been fitted all the same.
    if (testAttribute(Qt::WA_Moved))
        return false;
    platform::centreOverOwner(*this);
    return true;
}

void QellDialogBase::takeBackActivation(QWindow* focusWindow)
{
    // There is no window handle until the native window exists. Comparing with the modal window
    // lets only the topmost of several stacked dialogs react.
    const QWindow* own = windowHandle();
    if (!own || !isVisible() || QGuiApplication::modalWindow() != own)
        return;
    if (standsOver(*own, focusWindow))
        activateWindow();
}

void QellDialogBase::fitHeight()
{
    ensurePolished();
    // Layouts cache their size hints, so both are invalidated, the inner one first, before the
    // height is asked for.
    if (QLayout* content = contentFrame->layout())
        content->invalidate();
    QLayout* frame = layout();
    frame->invalidate();
    frame->activate();
    const int needed = frame->hasHeightForWidth() ? frame->totalHeightForWidth(width())
                                                  : frame->totalSizeHint().height();
    // The dialog only grows: at 61 high and needing 140 it becomes 140, while at 200 it stays.
    if (needed > height())
        resize(width(), needed);
}

void QellDialogBase::showEvent(QShowEvent* event)
{
    fitHeight();
    QDialog::showEvent(event);
}

void QellDialogBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton
        && topFrame->geometry().contains(event->position().toPoint())) {
        lastMousePos = event->globalPosition().toPoint();
        dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void QellDialogBase::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging) {
        const QPoint position = event->globalPosition().toPoint();
        // Global positions are used because local ones shift with the window. From (100, 80), a
        // pointer going from (300, 90) to (310, 95) moves the dialog to (110, 85).
        move(pos() + position - lastMousePos);
        lastMousePos = position;
    }
    QWidget::mouseMoveEvent(event);
}

void QellDialogBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragging)
        dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace harvane
