#pragma once

#include <QPushButton>

namespace flickwell {

/// One of the left panel's buttons that choose the view. It takes dropped videos.
class CContextButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CContextButton(QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);

signals:
    void filesDropped(const QStringList& paths);
    /// Rows of one of the program's own lists were dropped.
    void selectionDropped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_highlighted = false;
};

} // namespace flickwell
