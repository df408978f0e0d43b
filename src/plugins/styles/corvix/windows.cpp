/*
 * Paints window backgrounds, frames, drop shadows and title bars. drawWindowBackground goes by the
 * window's role and falls back to the general dialog look for other QDialogs, while the remaining
 * windows get nothing from it. Dialogs and the main window share kCaption as the dark colour on
 * which drawTitle later writes its light text. The functions keep no state of their own; what they
 * need comes from the Drawing and the option.
 */
#include "styles/corvix/drawing.h"

#include <QDialog>

namespace corvix {
namespace {

// On the scale of 0 to 255, so each pass of the title text is about 24 percent opaque.
constexpr int kInactiveTitleAlpha = 60;

void drawPanel(const Drawing& drawing, const QRect& rect, int inset, const QColor& fill,
               const QColor& frame)
{
    // The fill stays inside the outline: with an inset of 2, a rectangle of 100 by 40 gets a fill
    // of 96 by 36.
    drawing.painter.fillRect(rect.adjusted(inset, inset, -inset, -inset), fill);
    styles::drawOutline(&drawing.painter, rect, frame);
}

/// White, with a dark band behind the title bar and the tool bar below it, if there is one.
void drawDialogBackground(const Drawing& drawing, const QRect& rect)
{
    bool hasTitleBar = false;
    int toolBarHeight = 0;
    // findChildren searches the whole tree below the dialog, so the bars may be nested in other
    // widgets. If several tool bars match, the last one found sets the height.
    for (const QWidget* child : drawing.widget->findChildren<QWidget*>()) {
        if (CCorvixStyle::styleRoleOf(child) == "dialogWindow.titleBar")
            hasTitleBar = true;
        else if (CCorvixStyle::themeRoleOf(child) == "dialog.frame.toolbar")
            toolBarHeight = child->height();
    }
    // A dialog without the theme's title bar is left unpainted here.
    if (!hasTitleBar)
        return;

    int bandHeight = drawing.pixmaps.dialogBackground.height();
    // The tool bar's height only decides whether the band is shortened. With a picture 80 high, a
    // title bar of 24 and a frame of 1, the band is 80 with a tool bar and 25 without.
    if (toolBarHeight <= 0) {
        bandHeight =
            std::min(bandHeight, drawing.style.pixelMetric(QStyle::PM_TitleBarHeight)
                                     + drawing.style.pixelMetric(QStyle::PM_DefaultFrameWidth));
    }
    // The white goes first, because it covers the whole rectangle and would hide the band.
    drawing.painter.fillRect(rect, color::kWindow);
    drawing.painter.fillRect(QRect(rect.topLeft(), QSize(rect.width(), bandHeight)),
                             color::kCaption);
}

void drawTitle(const Drawing& drawing, const QStyleOptionTitleBar& option)
{
    QPainter& painter = drawing.painter;
    // The painter is shared with the other drawing code, and font, opacity and pen all change
    // below.
    const SavedPainter saved(painter);
    QFont font = painter.font();
    font.setPointSize(drawing.style.pixelMetric(PM_CaptionTitlePointSize));
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);

    const QRect rect = drawing.partRect(QStyle::CC_TitleBar, option, QStyle::SC_TitleBarLabel);
    // Measured after setFont, so the text is shortened by the metrics of the font it is drawn in.
    const QString title =
        painter.fontMetrics().elidedText(option.text, Qt::ElideRight, rect.width());
    painter.setOpacity(0.5);
    painter.setPen(color::kTitleShadow);
    painter.drawText(rect.translated(1, 1), Qt::AlignVCenter, title);

    QColor text = color::kTitleText;
    // The two passes below add up: at alpha 60 each, the inactive title ends at about 42 percent
    // opacity, not 24.
    if (!(option.titleBarState & Qt::WindowActive))
        text.setAlpha(kInactiveTitleAlpha);
    painter.setOpacity(1);
    painter.setPen(text);
    // Twice, which gives thin light strokes more weight on the dark caption.
    painter.drawText(rect, Qt::AlignVCenter, title);
    painter.drawText(rect, Qt::AlignVCenter, title);
}

} // namespace

void drawWindowBackground(const Drawing& drawing, const QStyleOption& option)
{
    // The named roles come before the QDialog test, so a dialog with one of them keeps its special
    // background.
    if (drawing.role == "mainWindow") {
        drawing.painter.fillRect(option.rect, color::kCaption);
    } else if (drawing.role == "launcher.popupDialog") {
        drawPanel(drawing, option.rect, 1, color::kPopup, color::kPopupFrame);
    } else if (drawing.role == "dialog.tray.bubble") {
        drawPanel(drawing, option.rect, 1, color::kBubble, color::kBubbleFrame);
    } else if (drawing.role == "aboutDialog") {
        drawing.painter.fillRect(option.rect, color::kCaption);
        // Painted after the fill, at a fixed place and in its own size.
        drawing.painter.drawPixmap(2, 30, drawing.pixmaps.aboutTopGradient);
    } else if (drawing.role == "dialog.help") {
        drawPanel(drawing, option.rect, 2, color::kHelp, color::kHelpFrame);
    } else if (qobject_cast<const QDialog*>(drawing.widget)) {
        drawDialogBackground(drawing, option.rect);
    }
}

void drawWindowFrame(const Drawing& drawing, const QStyleOption& option)
{
    // The main window gets no outline from this function.
    if (drawing.role == "mainWindow")
        return;
    styles::drawOutline(&drawing.painter, option.rect, color::kWindowFrame);
    // The window's mask cuts the outline's corners off; these points close the gaps.
    for (const int x : {1, option.rect.width() - 2}) {
        // For a window of 200 by 100 the points are (1, 1), (1, 98), (198, 1) and (198, 98), each
        // one pixel in from both edges.
        for (const int y : {1, option.rect.height() - 2})
            drawing.painter.fillRect(x, y, 1, 1, color::kWindowFrame);
    }
}

void drawDropShadow(const Drawing& drawing, const QStyleOption& option)
{
    // The shadow area reaches 6 pixels further left and up than the option's rectangle: 100 by 50
    // at (0, 0) becomes 106 by 56 at (-6, -6), before directed is applied. In a right-to-left
    // layout the picture is mirrored to suit.
    const QPixmap& shadow = drawing.pixmaps.dropShadow;
    drawing.ninePart(option.direction == Qt::RightToLeft ? styles::mirroredPixmap(shadow) : shadow,
                     directed(option, option.rect.adjusted(-6, -6, 0, 0)), 8);
}

void drawTitleBar(const Drawing& drawing, const QStyleOptionTitleBar& option)
{
    if (CCorvixStyle::styleRoleOf(drawing.parent()) == "mainWindow") {
        // Ends one row higher, so in a bar 30 high the dark line lies at y = 28 and the light one
        // at y = 29.
        const QRect upper = option.rect.adjusted(0, 0, 0, -1);
        drawing.line(option.rect.bottomLeft(), option.rect.bottomRight(), color::kTitleLineLight);
        drawing.line(upper.bottomLeft(), upper.bottomRight(), color::kTitleLineDark);
    }
    // Each part is drawn only when the caller asks for it in subControls, which allows a partial
    // repaint.
    if (option.subControls & QStyle::SC_TitleBarLabel)
        drawTitle(drawing, option);
    // The icon also needs the window's system-menu flag, so a window without that menu shows none.
    if (option.subControls & QStyle::SC_TitleBarSysMenu
        && option.titleBarFlags & Qt::WindowSystemMenuHint) {
        const QRect rect =
            drawing.partRect(QStyle::CC_TitleBar, option, QStyle::SC_TitleBarSysMenu);
        // Drawn unscaled from the top left corner of its area.
        drawing.painter.drawPixmap(rect.topLeft(), drawing.pixmaps.appIconSmall);
    }
}

} // namespace corvix
