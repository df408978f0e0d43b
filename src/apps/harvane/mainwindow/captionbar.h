#pragma once

#include <QLabel>
#include <QMenuBar>
#include <QWidget>

namespace harvane {

class CaptionButton;
class QellCaptionBarSysMenuLabel;

/// The caption of a frameless launcher window: icon with its system menu, product label, the
/// minimise and close buttons, a separator and the window's menu bar. A left press where no
/// child takes it drags the window. The style sheet draws every part by its `themeRole`.
class QellCaptionBar : public QWidget
{
    Q_OBJECT

public:
    explicit QellCaptionBar(QWidget* parent = nullptr);

    QellCaptionBarSysMenuLabel* appIcon = nullptr;
    QLabel* appLabel = nullptr;
    CaptionButton* buttonMinimize = nullptr;
    CaptionButton* buttonClose = nullptr;
    QLabel* separator = nullptr;
    QMenuBar* menuBar = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildForm();
    QLayout* buildTopRow();
    void setButtonRoles();
    static QWidget* findControlledWindow(QWidget* parent);

    QPoint m_lastGlobalPos;
    bool m_dragging = false;
    QWidget* m_controlledWindow = nullptr;
};

} // namespace harvane
