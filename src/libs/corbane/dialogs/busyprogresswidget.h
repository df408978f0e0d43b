#pragma once

#include "platform/export.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>

/// A bar that cycles through four pictures from its first paint on. It stays blank unless
/// `CCorbane::loadResources` succeeded before it was made.
class KAVREL_EXPORT CBusyProgressWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CBusyProgressWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void animationTimeout();

private:
    QTimer m_timer;
    std::array<QPixmap, 4> m_frames;
    std::size_t m_frameIndex = 0;
};
