#pragma once

#include "ostrel/frame/menubar.h"

#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace ostrel {

/// Draws and measures the menu bar's popups in its skin's colours and font. A popup opened from
/// the bar has level 0, a submenu level 1 (the popup's "menuLevel" property).
class MenuPopupStyle : public QProxyStyle
{
public:
    explicit MenuPopupStyle(const CZeltMenuBarSkin& skin);

    static constexpr char kLevelProperty[] = "menuLevel";

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;

private:
    void drawItem(const QStyleOptionMenuItem& item, QPainter& painter, int level) const;

    const CZeltMenuBarSkin& m_skin;
};

} // namespace ostrel
