/*
 * Gives the controls shared colours, language texts and text drawing. Colours and texts are
 * fetched from the global configuration and resources at each call, with a fallback when these do
 * not exist. Callers lay things out as if the window ran left to right; Visual() mirrors a
 * rectangle only at the moment of drawing or placing, so a rectangle must not be mirrored before
 * it is passed to a drawing function here.
 */
#include "installer/controls/look.h"

#include "installer/config/installerconfig.h"
#include "installer/main/installerwnd.h"
#include "installer/resources/installerresources.h"

#include "ostrel/imaging/bitmaputil.h"
#include "platform/resources/formatmessage.h"

#include <QFontMetrics>
#include <QWidget>

namespace installer {
namespace {

// The getter is passed as a member pointer, so the null check stands in one place. Without a
// configuration each colour has its own fallback: white for captions, gray for dimmed text, light
// gray for the list's highlights and black for the rest.
QColor configColour(ColorRef (CInstallerConfig::*get)() const, QColor fallback)
{
    const CInstallerConfig* config = GetInstallerConfig();
    return config ? ostrel::colorFromColorRef((config->*get)()) : fallback;
}

// Shared by measuring and drawing, because different flags would break lines differently and the
// measured height would no longer fit the text.
constexpr int kWrapFlags = Qt::TextWordWrap | Qt::AlignTop;

int alignmentFor(const QWidget* window)
{
    return window && window->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

QColor TextColour()
{
    return configColour(&CInstallerConfig::GetTextColor, Qt::black);
}

QColor CaptionTextColour()
{
    return configColour(&CInstallerConfig::GetCaptionTextColor, Qt::white);
}

QColor DimmedTextColour()
{
    return configColour(&CInstallerConfig::GetDimmedTextColor, Qt::gray);
}

QColor ListTextColour()
{
    return configColour(&CInstallerConfig::GetListTextColor, Qt::black);
}

QColor ListSelectedTextColour()
{
    return configColour(&CInstallerConfig::GetListSelectedTextColor, Qt::black);
}

QColor ListSelectedBackgroundColour()
{
    return configColour(&CInstallerConfig::GetListSelectedBackgroundColor, Qt::lightGray);
}

QColor ListFlyBySelectedColour()
{
    return configColour(&CInstallerConfig::GetListFlyBySelectedColor, Qt::lightGray);
}

QString LanguageText(int id)
{
    QString text;
    if (CInstallerResources* resources = GetInstallerResources())
        resources->GetText(id, text);
    return text;
}

QString LanguageText(int id, const QString& first)
{
    return platform::formatMessage(LanguageText(id), first);
}

QString LanguageText(int id, const QString& first, const QString& second)
{
    return platform::formatMessage(LanguageText(id), first, second);
}

QString LanguageText(int id, const QString& first, const QString& second, const QString& third)
{
    return platform::formatMessage(LanguageText(id), first, second, third);
}

int VisualX(const QWidget* window, int x, int width)
{
    if (!window || window->layoutDirection() != Qt::RightToLeft)
        return x;
    // Mirrors the left edge: in a window 400 wide, x = 72 with width 224 becomes 400 - 72 - 224 =
    // 104. It uses the window's present width, so the window must have its final size first.
    return window->width() - x - width;
}

QRect Visual(const QWidget* window, const QRect& logical)
{
    QRect visual = logical;
    visual.moveLeft(VisualX(window, logical.left(), logical.width()));
    return visual;
}

int MeasureParagraph(int width, const QString& text, const QFont& font)
{
    // Returns 0 for empty text, so an absent paragraph takes no space in the layout.
    if (text.isEmpty() || width <= 0)
        return 0;
    // The height of 100000 only leaves room for the text to grow; the result is the height of the
    // wrapped lines.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), kWrapFlags, text).height();
}

QRect DrawParagraph(QPainter& painter, const QWidget* window, int left, int top, int right,
                    const QString& text, const QFont& font, int bottom)
{
    const int height = MeasureParagraph(right - left, text, font);
    // Stays unmirrored, as the rectangle returned at the end does, so that callers can stack the
    // next item below it.
    QRect logical(left, top, right - left, height);
    // Any bottom from 0 up is a limit, and it is inclusive. With top 10, a measured height of 60
    // and bottom 49, 40 pixels are drawn, yet the returned height is still 60.
    if (bottom >= 0)
        logical.setBottom(std::min(logical.bottom(), bottom));
    painter.setFont(font);
    painter.drawText(Visual(window, logical), kWrapFlags | alignmentFor(window), text);
    return QRect(left, top, right - left, height);
}

void DrawLine(QPainter& painter, const QWidget* window, const QRect& rect, const QString& text,
              const QFont& font, Qt::Alignment horizontal)
{
    painter.setFont(font);
    Qt::Alignment alignment = horizontal;
    // Only left alignment is swapped in a right-to-left window; centred or explicitly
    // right-aligned text keeps what the caller asked for.
    if (window && window->layoutDirection() == Qt::RightToLeft && horizontal == Qt::AlignLeft)
        alignment = Qt::AlignRight;
    painter.drawText(Visual(window, rect), int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                     text);
}

} // namespace installer
