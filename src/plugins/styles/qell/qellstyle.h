#pragma once

#include "styles/common/flatstyle.h"
#include "styles/qell/pixmaps.h"

/// The launcher's style. Nearly all of its look is in its style sheet; the class adds the elements
/// and pictures of "styleapi/qell.h".
class QellStyle : public styles::FlatStyle
{
    Q_OBJECT

public:
    QellStyle();

    using FlatStyle::polish;
    void polish(QApplication* application) override;
    void polish(QWidget* widget) override;
    void unpolish(QApplication* application) override;
    void unpolish(QWidget* widget) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    QPixmap standardPixmap(StandardPixmap which, const QStyleOption* option,
                           const QWidget* widget) const override;

private:
    /// Null for a number that the base style answers.
    const QPixmap* ownPixmap(StandardPixmap which) const;

    // Loaded once, with the style; one that is missing is null and draws nothing.
    qell::CaptionPixmaps m_captionPixmaps;
    qell::ConnectionPixmaps m_connectionPixmaps;
    qell::DevicePixmaps m_devicePixmaps;
    qell::CheckBoxPixmaps m_checkBoxPixmaps;
    qell::StatusPixmaps m_statusPixmaps;
    qell::TrayPixmaps m_trayPixmaps;
    QPixmap m_dragCursorPixmap;

    QString m_sheet;
    bool m_settingSheet = false;
};
