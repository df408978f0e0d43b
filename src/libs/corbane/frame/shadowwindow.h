#pragma once

#include <QObject>

class QWidget;

/// The companion of a framed window that deals with the window manager. Shadows are the
/// compositor's business, so it draws none.
///
/// A framed window is a plain top-level window, with its own task-bar entry. While it is modal the
/// companion presents it as a dialog, which keeps it above the window that it blocks.
class CShadowWindow : public QObject
{
    Q_OBJECT

public:
    /// Also loads the library's images, which the framed window is about to need.
    explicit CShadowWindow(QObject* parent);

    void shadow(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
