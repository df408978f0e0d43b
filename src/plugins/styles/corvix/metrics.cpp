#include "styleapi/corvix.h"
#include "styleapi/fonts.h"
#include "styles/common/pixmaps.h"
#include "styles/corvix/corvixstyle.h"

#include <QWidget>

using namespace corvix;
using styles::Normal;

namespace {

constexpr QSize kDialogButton(52, 52);
constexpr QSize kIconButton(62, 62);
constexpr int kNavigationWidth = 150;
constexpr int kVolumeSliderWidth = 76;
constexpr int kZoomSliderWidth = 90;
constexpr int kHeaderPadding = 8;
constexpr int kTitledSeparatorHeight = 18;

QSize navigationButtonSize(const ThemePixmaps& pixmaps, const QString& role)
{
    if (role.endsWith("first"))
        return {kNavigationWidth, pixmaps.navButtonFirst[Normal].height()};
    if (role.endsWith("last") || role.endsWith("single"))
        return {kNavigationWidth, pixmaps.navButtonLast[Normal].height()};
    if (role.endsWith("middle"))
        return {kNavigationWidth, pixmaps.navButtonMiddle[Normal].height()};
    return {22, 22};
}

QSize pushButtonSize(const ThemePixmaps& pixmaps, const QString& role, QSize base)
{
    if (role.startsWith("mainWindow.navigation.button"))
        return navigationButtonSize(pixmaps, role);
    if (role.startsWith("videoEditor.button.player"))
        return {role.endsWith("single") ? 26 : 34, pixmaps.videoEditorButton.height()};
    if (role.startsWith("button.slider"))
        return {base.width(), pixmaps.scrollSliderH[Normal].height()};
    if (role == "button.icon")
        return kIconButton;
    return role == "button.dialog" ? kDialogButton : base.expandedTo(kDialogButton);
}

QSize toolButtonSize(const ThemePixmaps& pixmaps, const QString& role, QSize base)
{
    if (role.startsWith("button.connectivity"))
        return {role.endsWith("middle") ? 25 : 30, pixmaps.connButtonLeft[Normal].height()};
    if (role == "settings.button.content")
        return kIconButton;
    return role == "search.button.close" ? QSize(15, 15) : base;
}

QSize sliderSize(const ThemePixmaps& pixmaps, const QString& role, Qt::Orientation orientation,
                 QSize base)
{
    const int handle = pixmaps.sliderHandle.height();
    if (orientation == Qt::Vertical)
        return {handle, base.height()};
    if (role == "slider.zoom")
        return {kZoomSliderWidth, std::max(pixmaps.zoomMinus.height(), pixmaps.zoomPlus.height())};
    if (role == "slider.volume")
        return {kVolumeSliderWidth, std::max(handle, pixmaps.volumeIcon.height())};
    return {role == "videoEditor.slider.volume" ? kVolumeSliderWidth : base.width(), handle};
}

QRegion windowMask(const QWidget& window)
{
    const bool small = CCorvixStyle::styleRoleOf(&window) == "dialog.tray.bubble"
                       || CCorvixStyle::themeRoleOf(&window) == "search.frame.background";
    return small ? styles::clippedCornersMask(window.size())
                 : styles::roundedWindowMask(window.size());
}

QFont hintedFont(QStyle::StyleHint hint)
{
    QFont font(styleapi::kWorldFamily);
    if (hint == SH_BoldFont || hint == SH_BoldItalicFont)
        font.setBold(true);
    if (hint == SH_ItalicFont || hint == SH_BoldItalicFont)
        font.setItalic(true);
    return font;
}

} // namespace

int CCorvixStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const
{
    switch (quint32(metric)) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
        return 0;
    case PM_DefaultFrameWidth:
    case PM_TabBarBaseHeight:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MdiSubWindowFrameWidth:
    case PM_HeaderMargin:
        return 1;
    case PM_ScrollBarExtent:
        return m_pixmaps.scrollGrooveV.width();
    case PM_ScrollBarSliderMin:
        return 22;
    case PM_SliderLength:
        return m_pixmaps.sliderHandle.width();
    case PM_TabBarTabHSpace:
        return FlatStyle::pixelMetric(metric) - 9;
    case PM_TabBarTabVSpace:
        return std::max(m_pixmaps.tabSelected.height(), m_pixmaps.tabUnselected.height()) - 15;
    case PM_TitleBarHeight:
        return 29;
    case PM_NavigationIconInset:
        return 6;
    case PM_HeaderDropDownWidth:
        return 17;
    case PM_ThumbnailShadow:
        return 5;
    case PM_NavigationIconSize:
        return 24;
    case PM_CaptionEndSpacing:
        return 10;
    case PM_NavigationButtonHeight:
        return m_pixmaps.navButtonMiddle[Normal].height() - 1;
    case PM_CaptionTitlePointSize:
        return 11;
    default:
        return FlatStyle::pixelMetric(metric, option, widget);
    }
}

QSize CCorvixStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& contents, const QWidget* widget) const
{
    const QSize base = FlatStyle::sizeFromContents(type, option, contents, widget);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);

    if (type == CT_PushButton)
        return pushButtonSize(m_pixmaps, styleRoleOf(widget), base);
    if (type == CT_ToolButton)
        return toolButtonSize(m_pixmaps, styleRoleOf(widget), base);
    if (type == CT_Slider && slider)
        return sliderSize(m_pixmaps, styleRoleOf(widget), slider->orientation, base);
    if (type == CT_ScrollBar && slider) {
        return slider->orientation == Qt::Horizontal
                   ? QSize(base.width(), m_pixmaps.scrollGrooveH.height())
                   : QSize(m_pixmaps.scrollGrooveV.width(), base.height());
    }
    if (type == CT_HeaderSection && header) {
        return header->orientation == Qt::Horizontal
                   ? QSize(base.width(), m_pixmaps.headerSection[Normal].height() + kHeaderPadding)
                   : base + QSize(kHeaderPadding, kHeaderPadding);
    }
    if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator
        && !item->text.isEmpty())
        return {base.width(), kTitledSeparatorHeight};
    return base;
}

int CCorvixStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    switch (quint32(hint)) {
    case SH_ComboBox_ListMouseTracking:
        return 1;
    case SH_WindowFrame_Mask:
        if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData); mask && widget) {
            mask->region = windowMask(*widget);
            return 1;
        }
        break;
    case SH_PlainFont:
    case SH_BoldFont:
    case SH_ItalicFont:
    case SH_BoldItalicFont:
        if (returnData)
            *reinterpret_cast<QFont**>(returnData) = new QFont(hintedFont(hint));
        return 1;
    case SH_StyleObject:
        if (returnData)
            *reinterpret_cast<const QStyle**>(returnData) = this;
        return 1;
    }
    return FlatStyle::styleHint(hint, option, widget, returnData);
}
