#pragma once

#include <QListView>

namespace harvane {

/// One of the grid's icon lists: fixed cells, no scrolling, and a left press on an item marks
/// the model so that the grid's click handling knows the click began on it.
class QellApplicationListView : public QListView
{
    Q_OBJECT

public:
    explicit QellApplicationListView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void setPressFlag(bool pressed);

    QPersistentModelIndex m_pressedIndex;
};

} // namespace harvane
