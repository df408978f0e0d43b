#pragma once

#include <QLabel>
#include <QTimer>

namespace flickwell {

/// One line of plain text that goes round and round while it is too wide to be shown whole.
class CScrollLabel : public QLabel
{
public:
    explicit CScrollLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    bool isScrolling() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrolling();
    void timerTimeout();

    int m_offset = 0;
    int m_textWidth = 0;
    QTimer m_timer;
};

} // namespace flickwell
