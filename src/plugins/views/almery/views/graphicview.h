#pragma once

#include <QGraphicsView>

class CGenericView;

/// One pane of a calendar view. The scene sees presses and releases first; every mouse and key
/// event that the pane does not need then goes on to the owning view.
class CGraphicView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit CGraphicView(CGenericView* owner);

signals:
    void Sig_mousePressed(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    CGenericView* m_owner;
};
