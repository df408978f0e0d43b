#pragma once

#include "platform/export.h"
#include "platform/widgets/captiondrag.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class CCommonDialogCaption;
class CCursorModifier;
class CInactiveWindowLayer;
class CSizeGrip;
class QAction;
class QMouseEvent;
class QWidget;

/// Gives a top-level widget the suite's look: it removes the native frame and adds a caption, a
/// border and a resize band, all drawn by the style.
///
/// The widget keeps its layout and children, which sit inside the contents margins that the frame
/// sets. The frame watches the widget's events but never consumes one.
class KAVREL_EXPORT CCommonDialogFrame : public QObject
{
    Q_OBJECT

public:
    explicit CCommonDialogFrame(QObject* parent = nullptr);

    /// Asks for a size grip. Counts only before `frameWidget`.
    void showSizeGrip();

    /// Call once, before the widget is first shown. The widget's window flags choose the caption's
    /// buttons; with a fixed-size or frameless hint among them it gets no resize band. A search
    /// widget gives the caption its main-window form.
    void frameWidget(QWidget* widget, QWidget* searchWidget = nullptr);

    /// Puts `widget` in the place of the caption's search widget, which is not deleted.
    void setSearchWidget(QWidget* widget);
    /// Shows or hides the close button, and enables or disables the system menu with it.
    void enableClosing(bool enable);
    /// Adds a button for the action to the caption. False before `frameWidget`.
    bool addFrameButton(QAction* action, const QString& themeRole);
    /// Shows the close button, and those buttons and the system menu that the flags ask for.
    void showStandardButtons(Qt::WindowFlags flags);
    /// Has the widget open at least as wide as its caption needs to show the whole title.
    void keepTitleWhole() { m_keepsTitleWhole = true; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void styleChange();
    void stateChanged(Qt::WindowStates states);
    void paintEvent();
    void resizeEvent();
    void mousePressEvent(const QMouseEvent& event);
    void mouseMoveEvent(const QMouseEvent& event);

    void placeCaption();
    void widenForTitle();
    void adjustResizeRegion();
    void adjustResizeBand();
    bool isCaptionArea(QPoint point) const;
    bool isMovable() const;

    QPointer<QWidget> m_widget;
    QPoint m_pressPosition;
    bool m_wantsSizeGrip = false;
    bool m_keepsTitleWhole = false;
    platform::CaptionDrag m_moving;
    int m_borderWidth = 0;
    int m_captionHeight = 0;
    // Children of the framed widget.
    QPointer<CCommonDialogCaption> m_caption;
    QPointer<CCursorModifier> m_cursorModifier;
    QPointer<CSizeGrip> m_sizeGrip;
    QPointer<CInactiveWindowLayer> m_inactiveLayer;
};
