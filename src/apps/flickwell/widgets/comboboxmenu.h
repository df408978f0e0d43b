#pragma once

#include <QPointer>
#include <QWidget>

class QEventLoop;

namespace flickwell {

/// The list that drops down from a CComboBoxButton: the widget's actions, in the order of adding.
class CComboBoxMenu : public QWidget
{
    Q_OBJECT

public:
    explicit CComboBoxMenu(QWidget* parent);

    /// Deletes the actions that the menu owns.
    void clear();
    bool isEmpty() const { return actions().isEmpty(); }

    /// Returns the chosen action: the former one after a press outside, and null after Escape.
    QAction* exec(QPoint globalPosition);
    bool isRunning() const { return m_loop != nullptr; }

    QAction* actionAt(QPoint position) const;
    QAction* actionByData(const QString& value) const;
    QAction* selectedAction() const { return m_chosen; }
    int currentIndex() const { return int(actions().indexOf(m_chosen)); }
    // These two change nothing when there is no such item.
    void setCurrentIndex(int index);
    QAction* selectByData(const QString& value);

    void layoutItems();

protected:
    void actionEvent(QActionEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRect itemRect(qsizetype index) const;
    void setHovered(QAction* action);
    void choose(QAction* action);

    QPointer<QAction> m_chosen;
    QPointer<QAction> m_hovered;
    int m_itemHeight = 0;
    QEventLoop* m_loop = nullptr;
};

} // namespace flickwell
