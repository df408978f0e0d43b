#pragma once

#include <QPainter>

namespace styles {

/// Saves a painter's state and restores it at the end of the scope.
class SavedPainter
{
public:
    explicit SavedPainter(QPainter& painter)
        : m_painter(painter)
    {
        m_painter.save();
    }
    ~SavedPainter() { m_painter.restore(); }

    Q_DISABLE_COPY_MOVE(SavedPainter)

private:
    QPainter& m_painter;
};

} // namespace styles
