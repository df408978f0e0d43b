/*
 * Draws push buttons as a bevel with a label on top. The widget's role decides nearly everything:
 * the bevel is a navigation frame, a slider knob, a player button or a plain face, and the label
 * is a navigation entry, a two-part choice or the base style's label. Most bevels go through a
 * Face, a picture with its nine-part margins, which loses its end columns where the button touches
 * a neighbour. drawNavigationFrame also serves the frame primitive, so a change there shows in
 * navigation frames as well as in buttons.
 */
#include "styles/corvix/buttonicons.h"
#include "styles/corvix/drawing.h"

namespace corvix {
namespace {

constexpr char kNavigationRole[] = "mainWindow.navigation.button";
constexpr char kConnectionMethodRole[] = "firstTimeUse.button.connectionMethod";
// Compared with the shorter side and inclusive, so a button 24 high is tiny and one 25 high and
// wider is not.
constexpr int kTinyLimit = 24;
constexpr int kFaceMargin = 12;

/// A picture and where to cut it for nine-part drawing.
struct Face
{
    QPixmap image;
    QMargins margins;

    // Adding a number to empty margins sets all four sides to it.
    Face(QPixmap image, int margin)
        : image(std::move(image))
        , margins(QMargins() + margin)
    {}

    /// Removes that many columns, where the face joins a neighbour.
    void cutOff(int left, int right)
    {
        // A cut side gets margin 0, because the end that had to stay unstretched is gone. With
        // margins of 6, cutOff(0, 6) drops six columns at the right and leaves margins of 6, 6, 0
        // and 6 for left, top, right and bottom.
        image = styles::croppedPixmap(image, left, right);
        if (left > 0)
            margins.setLeft(0);
        if (right > 0)
            margins.setRight(0);
    }
};

bool has(const QStyleOption& option, QStyle::StateFlag flag)
{
    return option.state.testFlag(flag);
}

Look enabledLook(const QStyleOption& option)
{
    // A disabled button gets the normal look, so hover and press do not show on it.
    return has(option, QStyle::State_Enabled) ? styles::lookOf(option.state) : Normal;
}

/// The top of a first button over the bottom of a last one.
QPixmap singleNavigationImage(const ThemePixmaps& pixmaps, Look look)
{
    QPixmap image = pixmaps.navButtonLast[look];
    // A painter cannot be opened on an empty pixmap.
    if (image.isNull())
        return {};
    // The halving rounds down: of 31 rows, the first button gives 15 and the last one keeps 16.
    const QRect upperHalf(0, 0, image.width(), image.height() / 2);
    QPainter painter(&image);
    // Source mode replaces the pixels together with their alpha. The default mode would let the
    // last button's upper half show through the clear parts of the first's.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(upperHalf, pixmaps.navButtonFirst[look], upperHalf);
    painter.end();
    return image;
}

QPixmap navigationImage(const Drawing& drawing, Look look)
{
    // The position in a group is tested before the suffix, so a role with ".first" that ends in
    // "minimized" still gets the first button's picture. A role that matches nothing gives an
    // empty pixmap.
    const QString& role = drawing.role;
    if (role.contains(".first"))
        return drawing.pixmaps.navButtonFirst[look];
    if (role.contains(".middle"))
        return drawing.pixmaps.navButtonMiddle[look];
    if (role.contains(".last"))
        return drawing.pixmaps.navButtonLast[look];
    if (role.endsWith("single") || role.endsWith("minimized") || role.endsWith("menu"))
        return singleNavigationImage(drawing.pixmaps, look);
    return {};
}

void drawNavigationBevel(const Drawing& drawing, const QStyleOptionButton& option)
{
    // A checked button looks pressed, even when it is disabled.
    drawNavigationFrame(drawing, option.rect,
                        has(option, QStyle::State_On) ? Pressed : enabledLook(option));
    if (!drawing.role.contains("menu"))
        return;
    // The icon is scaled to a square as long as the shorter side and set one pixel left of the
    // middle. In a rect of 60 by 40 at the origin it covers x from 9 to 48.
    const int side = std::min(option.rect.width(), option.rect.height());
    QRect square(0, 0, side, side);
    square.moveCenter(option.rect.center() - QPoint(1, 0));
    drawing.painter.drawPixmap(square, drawing.pixmaps.navMenuIcon);
}

void drawKnob(const Drawing& drawing, const QStyleOptionButton& option)
{
    constexpr int kEnd = 4;
    const bool left = drawing.role.endsWith("left");
    const bool right = drawing.role.endsWith("right");
    const Look look = enabledLook(option);
    Face face(drawing.pixmaps.scrollSliderH[look], kEnd);
    // An outer knob keeps the end that faces outwards and loses the one towards its neighbour; a
    // middle knob loses both.
    face.cutOff(left ? 0 : kEnd, right ? 0 : kEnd);
    drawing.ninePart(face.image, option.rect, face.margins);

    // Moves the arrow into the outer half: at a width of 40 this is 18, so the arrow is centred in
    // the outer 22 pixels.
    const int half = option.rect.width() / 2 - 2;
    const QColor color = option.palette.buttonText().color();
    if (right)
        drawing.arrow(QStyle::PE_IndicatorArrowRight, option, option.rect.adjusted(half, 0, 0, 0),
                      color);
    else if (left)
        drawing.arrow(QStyle::PE_IndicatorArrowLeft, option, option.rect.adjusted(0, 0, -half, 0),
                      color);
    else
        styles::drawCentred(&drawing.painter, drawing.pixmaps.scrollHandleH[look], option.rect);
}

Face playerFace(const Drawing& drawing, const QStyleOptionButton& option)
{
    constexpr int kEnd = 7;
    const bool music = drawing.role.startsWith("musicView.button.player");
    Face face(music ? drawing.pixmaps.playerButton : drawing.pixmaps.videoEditorButton, kEnd);
    // The left button swaps its open side in a right-to-left layout. The middle and right ones are
    // cut at both ends, and drawPlayerMarks then gives them lines at their edges.
    if (drawing.role.endsWith("left") && option.direction == Qt::LeftToRight)
        face.cutOff(0, kEnd);
    else if (drawing.role.endsWith("left"))
        face.cutOff(kEnd, 0);
    else if (drawing.role.endsWith("middle") || drawing.role.endsWith("right"))
        face.cutOff(kEnd, kEnd);
    // The operator takes the larger value for each side, so a cut side goes from 0 back to 1 and
    // the others stay at 7.
    face.margins = face.margins | QMargins(1, 1, 1, 1);

    // The tint needs the mouse over the button; one held down with the mouse elsewhere is not
    // tinted.
    if (has(option, QStyle::State_MouseOver)) {
        face.image =
            styles::tintPixmap(face.image, has(option, QStyle::State_Sunken) ? color::kPlayerPressed
                                                                             : color::kPlayerHover);
    }
    return face;
}

void drawPlayerMarks(const Drawing& drawing, const QStyleOptionButton& option)
{
    const QRect& rect = option.rect;
    const bool leftToRight = option.direction == Qt::LeftToRight;
    if (drawing.role.endsWith("middle") || drawing.role.endsWith("right")) {
        // The divider goes on the side where reading starts, which is the right edge in a
        // right-to-left layout.
        const int x = leftToRight ? rect.left() : rect.right();
        drawing.line({x, rect.height() / 2 - 5}, {x, rect.height() / 2 + 5}, color::kPlayerDivider);
    }
    if (drawing.role.endsWith("right")) {
        const int x = leftToRight ? rect.right() : rect.left();
        drawing.line({x, rect.top() + 2}, {x, rect.bottom() - 3}, color::kPlayerDivider);
    }
    if (has(option, QStyle::State_HasFocus)) {
        const SavedPainter saved(drawing.painter);
        drawing.painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        drawing.painter.drawRoundedRect(rect.adjusted(5, 5, -5, -6), 25, 25, Qt::RelativeSize);
    }
}

bool isTiny(const Drawing& drawing, const QRect& rect)
{
    return std::min(rect.width(), rect.height()) <= kTinyLimit
           && !drawing.role.startsWith("images.button.rotate");
}

/// Whether the button is neither dimmed nor ringed as focused; a tiny one never is either.
bool isAtRest(const Drawing& drawing, const QStyleOption& option)
{
    return isTiny(drawing, option.rect)
           || (has(option, QStyle::State_Enabled) && !has(option, QStyle::State_HasFocus));
}

Face plainFace(const Drawing& drawing, const QStyleOptionButton& option)
{
    const ThemePixmaps& pixmaps = drawing.pixmaps;
    const Look look = enabledLook(option);
    // These two roles skip the tiny and carousel tests. When checked they show the pressed picture
    // whatever their focus; unchecked they go on to the ordinary faces below.
    if (drawing.role == kConnectionMethodRole
        || drawing.role == "firstTimeUse.button.phoneSelection") {
        if (has(option, QStyle::State_On))
            return {pixmaps.pushButton[Pressed], kFaceMargin};
    } else if (isTiny(drawing, option.rect)) {
        return {pixmaps.tinyButton[look], 3};
    } else if (drawing.role.startsWith("button.carousel")) {
        return {pixmaps.videoFrame, 4};
    }

    if (isAtRest(drawing, option))
        return {pixmaps.pushButton[look], kFaceMargin};
    // Being disabled outranks focus, so a button that is both gets the disabled picture.
    return {has(option, QStyle::State_Enabled) ? pixmaps.pushButtonFocused[look]
                                               : pixmaps.pushButtonDisabled,
            kFaceMargin};
}

// Places the icon and, unless the button is minimized, the text after it. The icon's position
// starts from the widget's middle, so a button with an icon needs a widget here.
void drawNavigationLabel(const Drawing& drawing, const QStyleOptionButton& option)
{
    const int inset = drawing.style.pixelMetric(PM_NavigationIconInset);
    const bool minimized = drawing.role.endsWith("minimized");
    if (!option.icon.isNull()) {
        const QPixmap icon = option.icon.pixmap(option.iconSize, QIcon::Normal, QIcon::On);
        QRect rect(QPoint(), option.iconSize);
        rect.moveCenter(drawing.widget->rect().center());
        // A full-size button has its icon at the left, whichever side its role names. A minimized
        // one goes to the named side, or stays centred if there is none.
        if (drawing.role.contains(".left.") || !minimized)
            rect.moveLeft(option.rect.left() + inset);
        else if (drawing.role.contains(".right."))
            rect.moveRight(option.rect.right() - inset);
        drawing.painter.drawPixmap(directed(option, rect), icon);
    }
    if (minimized)
        return;

    QRect rect = option.rect.adjusted(0, -2, 0, 2);
    // The icon ends at left + inset + its width, so the text follows at a gap equal to the rect's
    // left. With left 4, inset 8 and an icon 32 wide, the icon ends at 44 and the text starts at
    // 48.
    rect.setLeft(2 * option.rect.left() + inset + option.iconSize.width());
    const SavedPainter saved(drawing.painter);
    drawing.useTextSize();
    if (has(option, QStyle::State_On))
        drawing.painter.setPen(color::kNavigationTextChecked);
    drawing.painter.drawText(directed(option, rect), Qt::AlignLeft | Qt::AlignVCenter, option.text);
}

/// An icon, and beside it the text's first line as a heading over the rest.
void drawConnectionMethodLabel(const Drawing& drawing, const QStyleOptionButton& option)
{
    QPainter& painter = drawing.painter;
    const SavedPainter saved(painter);
    if (has(option, QStyle::State_On))
        painter.setPen(color::kChoiceTextChecked);

    const int height = option.rect.height();
    // Sets size and weight on each call, as the painter keeps the font and the second part would
    // otherwise inherit the bold one.
    const auto drawPart = [&](const QString& text, const QRect& rect, int pointSize,
                              QFont::Weight weight, Qt::AlignmentFlag alignment) {
        QFont font = painter.font();
        font.setPointSize(pointSize);
        font.setWeight(weight);
        painter.setFont(font);
        painter.drawText(directed(option, rect), Qt::AlignLeft | alignment | Qt::TextWordWrap,
                         text);
    };
    const QRect texts = option.rect.adjusted(65, 0, -12, 0);
    // The heading sits at the bottom of the upper two fifths and the rest starts 4 pixels below.
    // At a height of 60 the heading has the first 24 rows and the other text begins at 28.
    drawPart(option.text.section('\n', 0, 0), texts.adjusted(0, 0, 0, -height * 3 / 5), 12,
             QFont::Bold, Qt::AlignBottom);
    drawPart(option.text.section('\n', 1), texts.adjusted(0, 4 + height * 2 / 5, 0, 0),
             drawing.style.textPointSize(), QFont::Normal, Qt::AlignTop);

    const QPixmap icon = option.icon.pixmap(option.iconSize, QIcon::Normal, QIcon::On);
    // The size is taken in logical pixels, so a 64 pixel picture made for a screen at scale 2
    // counts as 32. Its right edge falls at x = 53 before mirroring, so that picture starts at 21.
    const QSize size = icon.deviceIndependentSize().toSize();
    painter.drawPixmap(
        directed(option, QRect({53 - size.width(), (height - size.height()) / 2}, size)), icon);
}

} // namespace

void drawNavigationFrame(const Drawing& drawing, const QRect& target, Look look)
{
    constexpr int kEnd = 6;
    const QString& role = drawing.role;
    Face face(navigationImage(drawing, look), kEnd);
    if (role.contains("minimized") || role.contains("menu")) {
        // The side is tested before "menu", so a menu button with a side is cut like a minimized
        // one and keeps its outer end. Roles with neither word in them keep the whole picture.
        if (role.contains(".left."))
            face.cutOff(0, kEnd);
        else if (role.contains(".right."))
            face.cutOff(kEnd, 0);
        else if (role.contains("menu"))
            face.cutOff(9, 0);
        else
            face.cutOff(kEnd, kEnd);
    }
    drawing.ninePart(face.image, target, face.margins);
}

void drawPushButton(const Drawing& drawing, const QStyleOptionButton& option)
{
    drawing.control(QStyle::CE_PushButtonBevel, option);
    QStyleOptionButton label = option;
    // The contents rect is worked out from the untouched option; only the label's copy is narrowed
    // to it.
    label.rect =
        drawing.style.subElementRect(QStyle::SE_PushButtonContents, &option, drawing.widget);
    drawing.control(QStyle::CE_PushButtonLabel, label);
}

void drawPushButtonBevel(const Drawing& drawing, const QStyleOptionButton& option)
{
    const QString& role = drawing.role;
    // Leaves before the menu arrow too, so nothing at all is drawn for this button's bevel.
    if (CCorvixStyle::themeRoleOf(drawing.widget) == "search.clearButton")
        return;
    if (role.startsWith(kNavigationRole) || role.contains("menu"))
        return drawNavigationBevel(drawing, option);

    const bool player =
        role.startsWith("videoEditor.button.player") || role.startsWith("musicView.button.player");
    // These buttons have no face, but the menu arrow below is still drawn.
    const bool faceless =
        role == "search.button.close"
        || CCorvixStyle::themeRoleOf(drawing.parent()) == "subnavigation.frame.bottom";
    if (role.startsWith("images.button.knob")) {
        if (isAtRest(drawing, option))
            drawKnob(drawing, option);
    } else if (!faceless) {
        const Face face = player ? playerFace(drawing, option) : plainFace(drawing, option);
        drawing.ninePart(face.image, option.rect, face.margins);
    }

    if (option.features & QStyleOptionButton::HasMenu)
        drawing.primitive(QStyle::PE_IndicatorArrowDown, option);
    if (player)
        drawPlayerMarks(drawing, option);
}

void drawPushButtonLabel(const Drawing& drawing, const QStyleOptionButton& option)
{
    if (drawing.role.startsWith(kNavigationRole))
        return drawNavigationLabel(drawing, option);
    if (drawing.role == kConnectionMethodRole)
        return drawConnectionMethodLabel(drawing, option);

    // Works on a copy, so dropping the text in favour of an icon affects this drawing and not the
    // button itself.
    QStyleOptionButton label = option;
    if (const QIcon icon = drawing.style.buttonIcons().value(stripMnemonic(option.text));
        !icon.isNull()) {
        label.icon = icon;
        label.text.clear();
    }
    // The qualified call goes straight to the base; a virtual one would ask this style for the
    // label again.
    drawing.style.FlatStyle::drawControl(QStyle::CE_PushButtonLabel, &label, &drawing.painter,
                                         drawing.widget);
}

} // namespace corvix
