#pragma once

#include "harvane/dialogs/frame/dialogbaseform.h"

#include <QDialog>
#include <QPoint>

class QWindow;

namespace harvane {

/// The frame of every launcher dialog: frameless, window-modal, with its own caption bar that
/// drags the window. A dialog built on it applies its content form to `contentFrame` and its
/// button form to `bottomFrame`, and decides what the caption's close button does; the frame
/// leaves that button unconnected. Every look comes from the style sheet.
///
/// While it is the modal window on top, the dialog keeps the keyboard: when the toolkit makes a
/// window that it stands over the active one, which on X11 it does for the owner of a window-modal
/// dialog whose activation was asked for, the dialog takes the activation back. Keys would
/// otherwise go to that owner, which is blocked, and be lost.
///
/// The dialog takes its size and its place over its owner before its window is made, so that the
/// window is made where it shows. Placed only as it shows, it would be moved while the window
/// manager frames it, and the toolkit could read back the frame's passing place for the window's:
/// the dialog's own boxes and drop-down lists would then open that far off.
class QellDialogBase : public QDialog, public Ui::QellDialogBaseClass
{
    Q_OBJECT

public:
    explicit QellDialogBase(QWidget* parent);
    ~QellDialogBase() override;

    /// The caption's title; the window title keeps the product's name.
    void setTitle(const QString& text);

    void setVisible(bool visible) override;

    /// Sets a widget's tool tip and gives it the same accessible name.
    static void setToolTipAndName(QWidget* widget, const QString& tip);
    /// Has the application's style apply the sheet anew after a state property has changed.
    static void repolish(QWidget* widget);

protected:
    /// Grows the dialog to the height that its contents need at its width, in the fonts and
    /// margins of the style sheet; word-wrapped texts would be cut otherwise.
    void fitHeight();
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    QPoint lastMousePos;
    bool dragging = false;
    QString manufacturer;

private:
    /// Sizes the dialog as the toolkit would on showing it and, unless it was given a place,
    /// centres it over its owner. Whether it placed the dialog.
    bool placeBeforeShowing();
    void takeBackActivation(QWindow* focusWindow);
};

} // namespace harvane
