#pragma once

#include "flickwell/theme/ninepieceframe.h"
#include "platform/widgets/captiondrag.h"

#include <QDialog>

class QFrame;
class QLabel;

namespace flickwell {

/// The base of the skinned dialogs: a frame from the theme, and a caption to drag it by.
class CDialog : public QDialog
{
    Q_OBJECT

public:
    enum BottomPanelStyle { NoBottomPanel, SmallBottomPanel, PlainBottomPanel };

    explicit CDialog(const QString& title, QWidget* parent = nullptr);

    /// Even a null pixmap takes its room before the title.
    void setDialogIcon(const QPixmap& icon);
    void setBottomPanelStyle(BottomPanelStyle style) { m_bottomPanelStyle = style; }
    void setSecondaryBumperVisible(bool visible) { m_secondaryBumperVisible = visible; }

    /// The area below the caption. A derived dialog lays this out, never the dialog itself.
    QFrame* contentsFrame() const { return m_contentsFrame; }
    static constexpr int captionHeight() { return 30; }

public slots:
    void setDialogTitle(const QString& title);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void paintBottomPanel(QPainter* painter) const;
    /// The element's background picture for the dialog's layout direction.
    QPixmap backgroundOf(int element) const;

private:
    QLayout* createCaptionRow();
    void paintSecondaryBumper(QPainter* painter) const;

    NinePieceFrame m_frame;
    BottomPanelStyle m_bottomPanelStyle = NoBottomPanel;
    bool m_secondaryBumperVisible = false;
    /// From the dialog's corner to the pointer, while the caption is being dragged.
    platform::CaptionDrag m_drag;
    QLabel* m_iconLabel;
    QLabel* m_titleLabel;
    QFrame* m_contentsFrame;
};

} // namespace flickwell
