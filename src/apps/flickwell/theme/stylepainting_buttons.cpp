/*
 * Paints focus frames, line edits, check and radio indicators and tool button labels. Qt's state
 * flags are translated on the way: into theme states for the indicators, into icon modes for tool
 * buttons. Text is drawn through the style passed in, with the mnemonic flags that its hint gives.
 */
#include "flickwell/theme/stylepainting.h"
#include "flickwell/theme/themehelper.h"

#include <QPainter>

namespace flickwell::painting {
namespace {

constexpr QColor kLineEditFrame(148, 148, 148);
constexpr int kGapUnderIcon = 6;
constexpr int kGapBesideIcon = 8;

// The first match wins: a disabled button ignores presses, and a pressed one ignores hover and
// focus.
QIcon::Mode iconMode(QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return QIcon::Disabled;
    if (state & QStyle::State_Sunken)
        return QIcon::Selected;
    // testFlags() asks for both flags, so the mouse lights up the icon only on an auto-raise
    // button.
    const bool hovered = state.testFlags(QStyle::State_MouseOver | QStyle::State_AutoRaise);
    return hovered || state & QStyle::State_HasFocus ? QIcon::Active : QIcon::Normal;
}

// A button meant to show an icon but lacking both icon and arrow falls back to its text, if it has
// some.
bool showsOnlyText(const QStyleOptionToolButton& option)
{
    const bool hasPicture =
        option.features & QStyleOptionToolButton::Arrow || !option.icon.isNull();
    return option.toolButtonStyle == Qt::ToolButtonTextOnly
           || (!hasPicture && !option.text.isEmpty());
}

} // namespace

int mnemonicFlags(const QStyle& style, const QStyleOption& option, const QWidget* widget)
{
    const bool underlined = style.styleHint(QStyle::SH_UnderlineShortcut, &option, widget);
    // Both flags together still strip the ampersand from the text but leave out the underline.
    return Qt::TextShowMnemonic | (underlined ? 0 : Qt::TextHideMnemonic);
}

void paintFocusRect(const QStyleOptionFocusRect& option, QPainter* painter)
{
    painter->save();
    painter->setBackgroundMode(Qt::TransparentMode);
    // Ties the dot pattern to the frame's corner, so it looks the same wherever the widget lies.
    painter->setBrushOrigin(option.rect.topLeft());
    // Subtracting the inside leaves a border one pixel wide, in pieces that do not overlap.
    for (const QRect& edge : QRegion(option.rect) - option.rect.adjusted(1, 1, -1, -1))
        painter->fillRect(edge, QBrush(Qt::gray, Qt::Dense4Pattern));
    painter->restore();
}

void paintLineEditFrame(const QStyleOption& option, QPainter* painter)
{
    const QRect& rect = option.rect;
    // The four corner pixels are left out, which rounds the frame: at 10 by 6 the lines cover x 1
    // to 8 and y 1 to 4.
    for (const int y : {rect.top(), rect.bottom()})
        painter->fillRect(rect.x() + 1, y, rect.width() - 2, 1, kLineEditFrame);
    for (const int x : {rect.left(), rect.right()})
        painter->fillRect(x, rect.y() + 1, 1, rect.height() - 2, kLineEditFrame);
}

void paintIndicator(int element, const QStyleOption& option, QPainter* painter)
{
    // A checked box that is held down asks for Checked, Enabled and Down together; a disabled one
    // asks for neither Up nor Down.
    int state = option.state & QStyle::State_On ? CTheme::Checked : CTheme::None;
    if (option.state & QStyle::State_Enabled)
        state |=
            CTheme::Enabled | (option.state & QStyle::State_Sunken ? CTheme::Down : CTheme::Up);
    else
        state |= CTheme::Disabled;
    CThemeHelper::paintCentered(element, state, painter, option.rect);
}

void paintToolButtonLabel(const QStyle& style, const QStyleOptionToolButton& option,
                          QPainter* painter, const QWidget* widget)
{
    const auto drawText = [&](const QRect& area, Qt::Alignment alignment) {
        style.drawItemText(painter, area, alignment.toInt() | mnemonicFlags(style, option, widget),
                           option.palette, option.state & QStyle::State_Enabled, option.text,
                           QPalette::ButtonText);
    };
    if (showsOnlyText(option))
        return drawText(option.rect, Qt::AlignCenter);

    const QIcon::State checked = option.state & QStyle::State_On ? QIcon::On : QIcon::Off;
    const QPixmap icon = option.icon.pixmap(option.iconSize, iconMode(option.state), checked);
    // Areas are worked out for left to right and mirrored within the button for right to left.
    const auto placed = [&](const QRect& area) {
        return QStyle::visualRect(option.direction, option.rect, area);
    };

    QRect iconArea = option.rect;
    painter->setFont(option.font);
    if (option.toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        // An icon 32 high gets an area of 38; the text is centred between there and 3 pixels above
        // the bottom edge.
        iconArea.setHeight(option.iconSize.height() + kGapUnderIcon);
        drawText(option.rect.adjusted(0, iconArea.height(), 0, -kGapUnderIcon / 2),
                 Qt::AlignCenter);
    } else if (option.toolButtonStyle == Qt::ToolButtonTextBesideIcon) {
        iconArea.setWidth(option.iconSize.width() + kGapBesideIcon);
        drawText(placed(option.rect.adjusted(iconArea.right(), 0, 0, 0)),
                 Qt::AlignLeft | Qt::AlignVCenter);
    }
    // In the other styles the icon area is still the whole button, so the icon is centred in it.
    style.drawItemPixmap(painter, placed(iconArea), Qt::AlignCenter, icon);
}

} // namespace flickwell::painting
