#pragma once

#include <QWidget>

/// The grip bar between the all-day band and the time grid; dragging it reports how far the
/// pointer moved since the last layout.
class CSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit CSeparator(QWidget* parent);

signals:
    void Sig_separatorMoved(int dy);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pressY = 0;
};
