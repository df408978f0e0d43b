#pragma once

#include <QWidget>

/// A translucent veil that dims the top of a framed window while the window is not active.
class CInactiveWindowLayer : public QWidget
{
    Q_OBJECT

public:
    explicit CInactiveWindowLayer(QWidget* framed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
};
