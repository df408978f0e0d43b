/*
 * Draws tool buttons and their panels in the theme's look. drawToolButton picks one way of drawing
 * from the roles of the button and its parent, testing the special cases in order and ending with
 * a button drawn like a push button. The helpers choose pictures from drawing.pixmaps by state,
 * then hand icon and text back to the style through drawing.control. drawToolButtonPanel is a
 * separate entry that paints only the background chosen by panelImage.
 */
#include "styles/corvix/drawing.h"

namespace corvix {
namespace {

// A button counts either by its parent, which must be a title bar, or by its own role, which
// covers close buttons placed elsewhere. The prefix test also matches
// "dialogWindow.closeButtonAlone".
bool isTitleBarButton(const Drawing& drawing)
{
    const QString parentRole = CCorvixStyle::styleRoleOf(drawing.parent());
    return parentRole == "dialogWindow.titleBar" || parentRole == "mainWindow.titleBar"
           || drawing.role == "popupDialog.button.close"
           || drawing.role.startsWith("dialogWindow.closeButton");
}

/// Null for a button that brings its own icon. The main window's buttons are given the same
/// pictures as icons, so they share the hovered and pressed ones too.
const StatePixmaps* titleBarImages(const Drawing& drawing)
{
    // Pairs a role with a pointer to the member holding its pictures, so the table can be static
    // and still work with any ThemePixmaps. Roles are compared whole, so "closeButton" does not
    // catch "closeButtonAlone".
    static constexpr std::pair<const char*, StatePixmaps ThemePixmaps::*> kImages[] = {
        {"popupDialog.button.close", &ThemePixmaps::titleCloseAlone},
        {"dialogWindow.closeButtonAlone", &ThemePixmaps::titleCloseAlone},
        {"dialogWindow.closeButton", &ThemePixmaps::titleClose},
        {"dialogWindow.minimizeButton", &ThemePixmaps::titleMinimize},
        {"dialogWindow.maximizeButton", &ThemePixmaps::titleMaximize},
        {"dialogWindow.restoreButton", &ThemePixmaps::titleRestore},
        {"mainWindow.closeButton", &ThemePixmaps::titleClose},
        {"mainWindow.minimizeButton", &ThemePixmaps::titleMinimize},
        {"mainWindow.maximizeButton", &ThemePixmaps::titleMaximize},
        {"mainWindow.restoreButton", &ThemePixmaps::titleRestore},
    };
    for (const auto& [role, images] : kImages) {
        if (drawing.role == role)
            return &(drawing.pixmaps.*images);
    }
    return nullptr;
}

// Takes the option by value because the icon is replaced before the label is drawn.
void drawTitleBarButton(const Drawing& drawing, QStyleOptionToolButton option)
{
    // A button that is held down returns to the Normal look once the pointer leaves it.
    const Look look =
        option.state & QStyle::State_MouseOver ? styles::lookOf(option.state) : Normal;
    // With no match, the icon already in the option is kept.
    if (const StatePixmaps* images = titleBarImages(drawing))
        option.icon = (*images)[look];
    drawing.control(QStyle::CE_ToolButtonLabel, option);
}

QPixmap sideBySide(const QPixmap& left, const QPixmap& right)
{
    // The right picture sets the height of the result, so without it there is nothing to paint on.
    if (right.isNull())
        return {};
    // Widths of 10 and 12 give a pixmap 22 wide with the right half starting at x = 10. A left
    // picture taller than the right one is cut off at the bottom.
    QPixmap joined(left.width() + right.width(), right.height());
    joined.fill(Qt::transparent);
    QPainter painter(&joined);
    painter.drawPixmap(0, 0, left);
    painter.drawPixmap(left.width(), 0, right);
    painter.end();
    return joined;
}

void drawConnectivityButton(const Drawing& drawing, const QStyleOptionToolButton& option)
{
    const Look look = styles::lookOf(option.state);
    const QPixmap& left = drawing.pixmaps.connButtonLeft[look];
    const QPixmap& right = drawing.pixmaps.connButtonRight[look];
    const bool leading = drawing.role.endsWith("left");
    QStyleOptionToolButton label = option;

    if (drawing.role.endsWith("single")) {
        drawing.ninePart(sideBySide(left, right), option.rect, {0, 6, 0, 6});
    } else if (leading || drawing.role.endsWith("right")) {
        // The role names the place in reading order, and this turns it into a side of the screen.
        // A "left" button in a right-to-left layout has leading true and LeftToRight false, so it
        // takes the right picture.
        const bool onTheLeft = leading == (option.direction == Qt::LeftToRight);
        // The margins are left, top, right, bottom: 6 pixels at the outer end and 2 where the
        // button meets its neighbour.
        drawing.ninePart(onTheLeft ? left : right, option.rect,
                         onTheLeft ? QMargins(6, 6, 2, 6) : QMargins(2, 6, 6, 6));
        const int shift = onTheLeft ? 3 : -3;
        // Moving one edge by 3 shifts a centred label by 1.5 pixels towards the neighbouring
        // button. For "left" in a left-to-right layout the left edge moves in by 3; in a
        // right-to-left layout the same edge moves out by 3.
        label.rect.adjust(leading ? shift : 0, 0, leading ? 0 : shift, 0);
    } else {
        drawing.ninePart(drawing.pixmaps.connButtonMiddle[look], option.rect, {1, 6, 1, 6});
    }
    drawing.control(QStyle::CE_ToolButtonLabel, label);
}

void drawProgressButton(const Drawing& drawing, const QStyleOptionToolButton& option)
{
    const Look look = styles::lookOf(option.state);
    const QPixmap& left = drawing.pixmaps.launcherButtonLeft[look];
    const QPixmap& right = drawing.pixmaps.launcherButtonRight[look];
    drawing.painter.drawPixmap(0, 0, left);
    // The middle is tiled between the two ends, which keep their own width: a button 100 wide with
    // ends of 10 leaves 80 to tile, from x = 10.
    drawing.painter.drawTiledPixmap(option.rect.adjusted(left.width(), 0, -right.width(), 0),
                                    drawing.pixmaps.launcherButtonMiddle[look]);
    drawing.painter.drawPixmap(option.rect.right() - right.width(), 0, right);
    drawing.control(QStyle::CE_ToolButtonLabel, option);
}

QStyle::PrimitiveElement arrowElement(Qt::ArrowType type)
{
    switch (type) {
    case Qt::RightArrow:
        return QStyle::PE_IndicatorArrowRight;
    case Qt::LeftArrow:
        return QStyle::PE_IndicatorArrowLeft;
    case Qt::UpArrow:
        return QStyle::PE_IndicatorArrowUp;
    // Also covers Qt::NoArrow, so a button without a set direction gets the down arrow.
    default:
        return QStyle::PE_IndicatorArrowDown;
    }
}

void drawAsPushButton(const Drawing& drawing, const QStyleOptionToolButton& option)
{
    QStyleOptionButton button;
    // Takes rectangle, state and palette from the widget itself; without one, they come from the
    // tool button's option.
    if (drawing.widget)
        button.initFrom(drawing.widget);
    else
        button.QStyleOption::operator=(option);
    button.icon = option.icon;
    button.iconSize = option.iconSize;
    // The text is used only when there is no icon, so a button with both shows the icon alone.
    if (option.icon.isNull())
        button.text = option.text;
    drawing.control(QStyle::CE_PushButton, button);

    // The arrow and the menu indicator go on top of the finished button. The copy keeps the
    // option's state and palette while its rectangle changes for each part.
    QStyleOptionToolButton part = option;
    if (option.features & QStyleOptionToolButton::Arrow) {
        part.rect = drawing.partRect(QStyle::CC_ToolButton, option, QStyle::SC_ToolButton);
        drawing.primitive(arrowElement(option.arrowType), part);
    }
    if (option.subControls & QStyle::SC_ToolButtonMenu) {
        part.rect = drawing.partRect(QStyle::CC_ToolButton, option, QStyle::SC_ToolButtonMenu);
        drawing.primitive(QStyle::PE_IndicatorButtonDropDown, part);
    }
}

/// Null when the button shows no panel.
QPixmap panelImage(const Drawing& drawing, QStyle::State state)
{
    const StatePixmaps& images = drawing.pixmaps.radioPushButton;
    // testFlags needs both bits, so a sunken button that does not auto-raise gets no pressed
    // panel. This comes before the hover test because a pressed button is usually under the mouse
    // too.
    if (state.testFlags(QStyle::State_AutoRaise | QStyle::State_Sunken))
        return images[Pressed];
    if (state.testFlags(QStyle::State_MouseOver | QStyle::State_Enabled)) {
        // The calendar's hover panel is its pressed picture tinted with half-strength white, not
        // the Hover picture.
        return drawing.inCalendarWidget()
                   ? styles::tintPixmap(images[Pressed], QColor(255, 255, 255, 125))
                   : images[Hover];
    }
    const bool chosenView = drawing.role == "fileDialog.button.view" && state & QStyle::State_On;
    return chosenView ? images[Normal] : QPixmap();
}

} // namespace

void drawToolButton(const Drawing& drawing, const QStyleOptionToolButton& option)
{
    // The order matters: a title-bar button is caught here before the tests for calendar and file
    // dialog can claim it.
    if (isTitleBarButton(drawing))
        drawTitleBarButton(drawing, option);
    else if (drawing.role.startsWith("button.connectivity"))
        drawConnectivityButton(drawing, option);
    else if (CCorvixStyle::themeRoleOf(drawing.widget) == "launcher.progressbar.button")
        drawProgressButton(drawing, option);
    else if (drawing.inCalendarWidget() || drawing.isFileDialogButton())
        drawing.style.FlatStyle::drawComplexControl(QStyle::CC_ToolButton, &option,
                                                    &drawing.painter, drawing.widget);
    else
        drawAsPushButton(drawing, option);
}

void drawToolButtonPanel(const Drawing& drawing, const QStyleOption& option)
{
    if (drawing.role.startsWith("thumbnailview.button.arrow"))
        return;
    // In file dialogs the panel stays one pixel inside the button: 24 by 24 at (0, 0) becomes 22
    // by 22 at (1, 1).
    const QRect area =
        drawing.isFileDialogButton() ? option.rect.adjusted(1, 1, -1, -1) : option.rect;
    drawing.ninePart(panelImage(drawing, option.state), area, 12);
}

} // namespace corvix
