#pragma once

#include <QLabel>
#include <QMenu>
#include <QSemaphore>
#include <QTimer>

#include <memory>

namespace harvane {

class QellMainWindow;

/// The caption bar's icon: a click opens the window's small system menu 300 ms after its
/// release, a double click hides the main window and opens nothing.
class QellCaptionBarSysMenuLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QellCaptionBarSysMenuLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~QellCaptionBarSysMenuLabel() override;

    QMenu* systemMenu() const { return m_menu; }

public slots:
    void showTheMenu();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void addEntries();

    QellMainWindow* m_mainWindow = nullptr;
    QMenu* m_menu;
    QTimer* m_menuTimer;
    QPoint m_menuPos;
    std::unique_ptr<QSemaphore> m_guard;
    bool m_doubleClicked = false;
};

} // namespace harvane
