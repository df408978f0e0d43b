/*
 * Sends each drawing or measuring request to one of three places: the theme's pictures, by way of
 * the painting functions; QCommonStyle, where only the plain text drawing is wanted; or the
 * "Windows" base style for whatever is not handled here. Sizes and drawing go together: the
 * metrics come partly from the same pictures that are painted, and frames that are not drawn take
 * no room in the layout. The theme must be set before the style paints or measures, because
 * CThemeHelper supplies its colours and pixmaps.
 */
#include "flickwell/theme/style.h"

#include "flickwell/theme/stylepainting.h"
#include "flickwell/theme/themehelper.h"

#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolButton>

namespace flickwell {
namespace {

using namespace painting;

constexpr int kIndicatorSize = 18;
constexpr int kMenuBarTopMargin = 9;
/// Leaves room for the program's icon and title.
constexpr int kMenuBarSideMargin = 180;

/// Calls `paint` when the option is of the kind that it takes.
template<typename Option, typename Paint>
void with(const QStyleOption* option, Paint paint)
{
    if (const auto* typed = qstyleoption_cast<const Option*>(option))
        paint(*typed);
}

// An open list, which Qt reports as State_On, wins over the mouse, so the box looks pressed for as
// long as the list shows.
int comboBoxState(const QStyleOption& option)
{
    if (option.state & QStyle::State_On)
        return CTheme::Down;
    return option.state & QStyle::State_MouseOver ? CTheme::RollOver : CTheme::Up;
}

} // namespace

// commonStyle() relies on this base: the "Windows" style derives from QCommonStyle.
CStyle::CStyle()
    : QProxyStyle("Windows")
{}

// Qt repaints these widgets when the mouse enters or leaves only if they have the hover attribute.
// Without it their rollover look would appear or go away only with some other repaint.
void CStyle::polish(QWidget* widget)
{
    if (qobject_cast<QToolButton*>(widget) || qobject_cast<QComboBox*>(widget)
        || qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_Hover);
}

QPalette CStyle::standardPalette() const
{
    const QColor ground = CThemeHelper::color(CTheme::Dialog, CTheme::Background);
    // Without a ground colour from the theme, the rest of the palette would have nothing to fit,
    // so the base style's is used whole.
    if (!ground.isValid())
        return QProxyStyle::standardPalette();

    const QColor text = CThemeHelper::color(CTheme::Dialog, CTheme::Foreground);
    const QColor dimmed = CThemeHelper::color(CTheme::Dialog, CTheme::Disabled);
    const QColor line = CThemeHelper::color(CTheme::TreeViewFrame, CTheme::Bottom);
    const QColor base = CThemeHelper::color(CTheme::TreeViewItem, CTheme::Background);

    // The arguments are window text, button, light, dark, mid, text, bright text, base and window.
    // Light, dark and mid share one line colour, so bevels that the base style paints come out
    // flat.
    QPalette colors(text, ground, line, line, line, text, Qt::white, base, ground);
    colors.setColor(
        QPalette::AlternateBase,
        CThemeHelper::color(CTheme::TreeViewItem, CTheme::Background | CTheme::Alternate));
    colors.setColor(QPalette::Highlight,
                    CThemeHelper::color(CTheme::TreeViewItem, CTheme::Selected));
    colors.setColor(QPalette::HighlightedText, Qt::white);
    colors.setColor(QPalette::Link, CThemeHelper::color(CTheme::Dialog, CTheme::Highlighted));
    colors.setColor(QPalette::Shadow, ground);
    colors.setColor(QPalette::Midlight, ground);
    colors.setColor(QPalette::PlaceholderText, dimmed);
    // The constructor gave every colour group the normal text colour; this replaces it for
    // disabled widgets alone.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(QPalette::Disabled, role, dimmed);
    return colors;
}

void CStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        // The focus frame shows only once the keyboard has moved the focus, or while mnemonics are
        // underlined, so a mouse click does not bring it up.
        if (option->state & State_KeyboardFocusChange || styleHint(SH_UnderlineShortcut, option))
            with<QStyleOptionFocusRect>(option,
                                        [&](auto& focus) { paintFocusRect(focus, painter); });
        return;
    // Returning without painting keeps the base style from drawing its group box frame and its
    // raised tool button panel.
    case PE_FrameGroupBox:
    case PE_PanelButtonTool:
        return;
    case PE_FrameLineEdit:
        return paintLineEditFrame(*option, painter);
    case PE_FrameMenu:
        return CThemeHelper::paintElement(CTheme::Menu, CTheme::None, painter, option->rect);
    case PE_IndicatorCheckBox:
        return paintIndicator(CTheme::CheckBox, *option, painter);
    case PE_IndicatorRadioButton:
        return paintIndicator(CTheme::RadioButton, *option, painter);
    case PE_IndicatorHeaderArrow:
        return with<QStyleOptionHeader>(
            option, [&](auto& header) { paintHeaderArrow(header, painter, widget); });
    default:
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void CStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const
{
    switch (element) {
    case CE_MenuItem:
        return with<QStyleOptionMenuItem>(
            option, [&](auto& item) { paintMenuItem(*this, item, painter, widget); });
    case CE_MenuBarItem:
        return with<QStyleOptionMenuItem>(option, [&](auto& item) {
            // The ground comes first, and the title is then drawn over it in the colour that the
            // returned option carries. Calling QCommonStyle's version by name skips the "Windows"
            // one, which would paint its own background over the ground.
            const QStyleOptionMenuItem title = paintMenuBarItemGround(item, painter);
            commonStyle().QCommonStyle::drawControl(CE_MenuBarItem, &title, painter, widget);
        });
    case CE_MenuBarEmptyArea:
        return;
    case CE_ToolButtonLabel:
        return with<QStyleOptionToolButton>(
            option, [&](auto& button) { paintToolButtonLabel(*this, button, painter, widget); });
    // paintHeader() paints section and arrow itself but asks this style for the label, which
    // arrives below as CE_HeaderLabel.
    case CE_Header:
        return with<QStyleOptionHeader>(
            option, [&](auto& header) { paintHeader(*this, header, painter, widget); });
    case CE_HeaderSection:
        return with<QStyleOptionHeader>(
            option, [&](auto& header) { paintHeaderSection(header, painter, widget); });
    case CE_HeaderEmptyArea:
        return CThemeHelper::paintElement(CTheme::HeaderSection, CTheme::None, painter,
                                          option->rect);
    case CE_HeaderLabel:
        return with<QStyleOptionHeader>(
            option, [&](auto& header) { drawHeaderLabel(header, painter, widget); });
    case CE_SizeGrip:
        return CThemeHelper::paintScaled(CTheme::SizeGrip, CTheme::None, painter, option->rect);
    case CE_ScrollBarSubLine:
        return paintScrollBarButton(CTheme::ScrollBarUpButton, *option, painter);
    case CE_ScrollBarAddLine:
        return paintScrollBarButton(CTheme::ScrollBarDownButton, *option, painter);
    // The groove looks the same on both sides of the slider.
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage:
        return paintScrollBarGroove(*option, painter);
    case CE_ScrollBarSlider:
        return paintScrollBarSlider(*option, painter);
    case CE_ComboBoxLabel:
        return with<QStyleOptionComboBox>(
            option, [&](auto& box) { drawComboBoxLabel(box, painter, widget); });
    default:
        return QProxyStyle::drawControl(element, option, painter, widget);
    }
}

// A combo box gets one picture over its whole area, with no separate edit field or arrow; its text
// comes later through CE_ComboBoxLabel. Tool buttons are recognised by the type of their option
// rather than by the control.
void CStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ComboBox)
        CThemeHelper::paintElement(CTheme::ComboBoxButton, comboBoxState(*option), painter,
                                   option->rect);
    else if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option))
        drawToolButton(*button, painter, widget);
    else
        QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// The cast is unchecked and holds only while the base style derives from QCommonStyle. Callers
// must also name QCommonStyle:: in the call, since a plain virtual call would end up in the
// "Windows" override again.
const QCommonStyle& CStyle::commonStyle() const
{
    return *static_cast<const QCommonStyle*>(baseStyle());
}

void CStyle::drawComboBoxLabel(const QStyleOptionComboBox& option, QPainter* painter,
                               const QWidget* widget) const
{
    QStyleOptionComboBox label = option;
    label.palette.setColor(QPalette::Light, Qt::transparent);

    painter->save();
    // QCommonStyle draws this text without naming a palette role, so it takes the painter's pen;
    // the theme's colour has to be set there and not in the palette.
    painter->setPen(CThemeHelper::color(CTheme::ComboBoxButtonText));
    commonStyle().QCommonStyle::drawControl(CE_ComboBoxLabel, &label, painter, widget);
    painter->restore();
}

// Paints no panel, only the label, so a button's state shows in its icon alone. The state is
// adjusted on a copy and passed on to paintToolButtonLabel(), which turns State_Sunken into the
// icon's Selected mode.
void CStyle::drawToolButton(const QStyleOptionToolButton& option, QPainter* painter,
                            const QWidget* widget) const
{
    const int frame = pixelMetric(PM_DefaultFrameWidth, &option, widget);
    QStyleOptionToolButton label = option;
    if (option.state & State_AutoRaise && !(option.state & State_MouseOver))
        label.state &= ~State_Raised;
    // The pressed part is known from the active subcontrols, whatever the option's own state says.
    if (option.activeSubControls & SC_ToolButton)
        label.state |= State_Sunken;
    // The label stays inside the frame: a part of 40 by 24 with a frame of 2 leaves 36 by 20.
    label.rect = subControlRect(CC_ToolButton, &option, SC_ToolButton, widget)
                     .adjusted(frame, frame, -frame, -frame);
    // Goes through proxy() so that a style wrapped around this one can still step in.
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
}

void CStyle::drawHeaderLabel(const QStyleOptionHeader& option, QPainter* painter,
                             const QWidget* widget) const
{
    QStyleOptionHeader label = option;
    label.state &= ~State_On; // Which would make it bold.
    QProxyStyle::drawControl(CE_HeaderLabel, &label, painter, widget);
}

QRect CStyle::subElementRect(SubElement element, const QStyleOption* option,
                             const QWidget* widget) const
{
    // The focus area is the whole box, as the picture is.
    if (element == SE_ComboBoxFocusRect)
        return option->rect;
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect CStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                             SubControl subControl, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // The frame of a group box is not painted, so its contents must not be inset for one. The Flat
    // feature makes the base style leave the frame's width out; it is set on a copy, and for this
    // rectangle only.
    if (box && subControl == SC_GroupBoxContents) {
        QStyleOptionGroupBox frameless = *box;
        frameless.features |= QStyleOptionFrame::Flat;
        return QProxyStyle::subControlRect(control, &frameless, subControl, widget);
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

int CStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuDesktopFrameWidth:
        return 0;
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuBarVMargin:
        return kMenuBarTopMargin;
    case PM_MenuBarHMargin:
        return kMenuBarSideMargin;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kIndicatorSize;
    case PM_ScrollBarExtent:
        // The bar is as wide as its background picture, so the picture is not scaled across.
        return CThemeHelper::pixmap(CTheme::ScrollBarBackground, CTheme::Vertical).width();
    case PM_ScrollBarSliderMin:
        // With a background 16 wide, the slider is at least 32 long.
        return 2 * pixelMetric(PM_ScrollBarExtent);
    case PM_SizeGripSize:
        return CThemeHelper::pixmap(CTheme::SizeGrip).width();
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize CStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                               const QWidget* widget) const
{
    // Both casts give null for an option of another kind, and the request then falls through to
    // the base style.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);

    // The base style's size is worked out first, because menuItemSize() starts from it.
    if (type == CT_MenuItem && item)
        return menuItemSize(*this, *item, contents,
                            QProxyStyle::sizeFromContents(type, option, contents, widget));
    // The contents passed in are ignored: the size comes from the option's text and icon and from
    // the theme.
    if (type == CT_HeaderSection && header)
        return headerSectionSize(*this, *header);
    if (type == CT_SizeGrip)
        return CThemeHelper::pixmap(CTheme::SizeGrip).size();
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

int CStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returnData) const
{
    switch (hint) {
    // No gap is left under the menu bar, and disabled text is drawn once, without the light copy
    // that etching puts behind it.
    case SH_MainWindow_SpaceBelowMenuBar:
    case SH_EtchDisabledText:
        return 0;
    case SH_ComboBox_PopupFrameStyle:
        return QFrame::Plain;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace flickwell
