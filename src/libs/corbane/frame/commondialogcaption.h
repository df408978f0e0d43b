#pragma once

#include <QIcon>
#include <QPointer>
#include <QStyle>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QStyleOptionTitleBar;
class QToolButton;

/// The caption bar of a framed window: title, icon, buttons and system menu.
///
/// It always draws itself as active. Presses that it has no use for go on to the framed window,
/// where the frame turns them into a move.
class CCommonDialogCaption : public QWidget
{
    Q_OBJECT

public:
    /// Reads the window flags of `framed`, so it must be made before the frame replaces them.
    CCommonDialogCaption(QWidget* framed, QWidget* searchWidget);

    void replaceSearchWidget(QWidget* widget);
    void setClosingEnabled(bool enable);
    /// Whether the framed window is maximised.
    bool isMaximized() const { return m_maximized; }
    /// The width at which the title shows whole beside the icon and the buttons that show now.
    int wholeTitleWidth() const;

public slots:
    void setTitleIcon(const QIcon& icon);
    void setTitlePixmap(const QPixmap& px);
    void setTitleText(const QString& title);
    void addCustomButton(QAction* pAction,
                         const QString& strThemeRole = QStringLiteral("captionButton"));
    void activated(bool activated);
    void stateChanged(Qt::WindowStates states);
    void enterWhatsThis();
    void showStandardButtons(Qt::WindowFlags flags);
    /// Where the caption's own widgets are, so that the resize band leaves them alone.
    QRegion getResizeExcludeRegion() const;
    void aboutToShowSysMenu();
    void aboutToHideSysMenu();
    void resetDoubleClick();
    void resetSysMenuShow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createLayout(QWidget* framed);
    void createStandardButtons(QWidget* framed);
    QToolButton* createCaptionButton(QStyle::StandardPixmap picture, const QString& text,
                                     QStringView part);
    void createSystemMenu();
    void initButtons(Qt::WindowFlags flags, Qt::WindowStates states);
    void dressCloseButton();
    QString roleFor(QStringView part) const;

    QStyleOptionTitleBar titleBarOption() const;
    bool isOnSystemMenuIcon(QPoint point) const;
    void popUpSystemMenu(const QMouseEvent& press);

    QIcon m_titleIcon;
    QString m_titleText;
    QToolButton* m_closeButton = nullptr;
    QToolButton* m_maximizeButton = nullptr;
    QToolButton* m_minimizeButton = nullptr;
    QToolButton* m_restoreButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QMenu* m_systemMenu = nullptr;
    QPointer<QWidget> m_searchWidget;
    int m_customButtonIndex = 0;
    const bool m_mainWindowForm;
    bool m_active = false;
    bool m_showTitle = false;
    bool m_showSystemMenuIcon = false;
    bool m_hasMinMax = false;
    bool m_maximized = false;
    bool m_doubleClickArmed = false;
    bool m_systemMenuJustShown = false;
};
