#pragma once

#include <QListView>

namespace harvane {

struct QellApplicationListItem;

/// One of the grid's icon lists: fixed cells, no scrolling, and a left press on an item marks
/// the model so that the grid's click handling knows the click began on it.
class QellApplicationListView : public QListView
{
    Q_OBJECT

public:
    explicit QellApplicationListView(QWidget* parent = nullptr);

    /// The shortcut that a drag of the item carries, written in the temporary folder: a desktop
    /// file that starts the program or the hosted view, or opens the web page. Empty when the
    /// item cannot be dragged.
    static QString createShortcut(QellApplicationListItem& item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void setPressFlag(bool pressed);
    static QString shortcutPath(const QString& title);
    static QString savedIcon(const QellApplicationListItem& item);
    static QPixmap dragPicture(const QellApplicationListItem& item);

    QPersistentModelIndex m_pressedIndex;
};

} // namespace harvane
