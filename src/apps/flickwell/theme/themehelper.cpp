#include "flickwell/theme/themehelper.h"

#include "flickwell/theme/threepieces.h"

#include <QAbstractButton>
#include <QMetaEnum>
#include <QPainter>
#include <QPointer>

namespace flickwell {
namespace {

QPointer<CTheme> currentTheme;

struct IconMode
{
    int state;
    QIcon::Mode mode;
};

constexpr IconMode kIconModes[] = {
    {CTheme::Up, QIcon::Normal},
    {CTheme::RollOver, QIcon::Active},
    {CTheme::Down, QIcon::Selected},
    {CTheme::Disabled, QIcon::Disabled},
};

template<typename Enumeration>
int valueOfKey(QStringView key)
{
    constexpr QStringView kScope = u"CTheme::";
    if (key.startsWith(kScope))
        key = key.mid(kScope.size());
    return QMetaEnum::fromType<Enumeration>().keyToValue(key.toUtf8().constData());
}

} // namespace

void CThemeHelper::setTheme(CTheme* theme)
{
    if (theme != currentTheme)
        delete currentTheme;
    currentTheme = theme;
}

CTheme* CThemeHelper::theme()
{
    return currentTheme;
}

int CThemeHelper::toElement(QStringView key)
{
    return valueOfKey<CTheme::Element>(key);
}

int CThemeHelper::toState(QStringView key)
{
    return valueOfKey<CTheme::State>(key);
}

int CThemeHelper::toPaintMode(QStringView key)
{
    return valueOfKey<CTheme::PaintMode>(key);
}

QPixmap CThemeHelper::pixmap(int element, int state)
{
    return currentTheme ? currentTheme->m_images.value({element, state}) : QPixmap();
}

int CThemeHelper::animationFrameCount(int element, int state)
{
    return currentTheme ? int(currentTheme->m_animations.value({element, state}).size()) : 0;
}

QPixmap CThemeHelper::animationFrame(int element, int state, int index)
{
    return currentTheme ? currentTheme->m_animations.value({element, state}).value(index)
                        : QPixmap();
}

QColor CThemeHelper::color(int element, int state)
{
    return currentTheme ? currentTheme->m_colors.value({element, state}) : QColor();
}

CTheme::PaintModes CThemeHelper::paintModes(int element, int state)
{
    return currentTheme ? currentTheme->m_paintModes.value({element, state}) : CTheme::PaintModes();
}

QIcon CThemeHelper::icon(int element, int state)
{
    QIcon result;
    for (const auto& [modeState, mode] : kIconModes) {
        result.addPixmap(pixmap(element, state | modeState), mode, QIcon::Off);
        result.addPixmap(pixmap(element, state | modeState | CTheme::Checked), mode, QIcon::On);
    }
    return result;
}

QSize CThemeHelper::iconSize(int element, int state)
{
    for (const IconMode& mode : kIconModes) {
        if (const QPixmap picture = pixmap(element, state | mode.state); !picture.isNull())
            return picture.size();
    }
    return {0, 0};
}

void CThemeHelper::setButtonIcon(QAbstractButton* button, int element, int state)
{
    button->setIcon(icon(element, state));
    button->setIconSize(iconSize(element));
}

void CThemeHelper::paintElement(int element, int state, QPainter* painter, const QRect& rect)
{
    CTheme::PaintModes modes = paintModes(element, state);
    if (modes == CTheme::PaintModes())
        modes = {CTheme::Scaled, CTheme::Scaled};
    const auto [across, down] = modes;
    const auto isWhole = [](int mode) { return mode == CTheme::Fixed || mode == CTheme::Scaled; };

    if (across == CTheme::Fixed && down == CTheme::Fixed)
        paintCentered(element, state, painter, rect);
    else if (across == CTheme::Scaled && down == CTheme::Scaled)
        paintScaled(element, state, painter, rect);
    else if (across == CTheme::Flexible && isWhole(down))
        paintThreeHorizontal(element, state, painter, rect, down == CTheme::Scaled);
    else if (down == CTheme::Flexible && isWhole(across))
        paintThreeVertical(element, state, painter, rect, across == CTheme::Scaled);
}

void CThemeHelper::paintCentered(int element, int state, QPainter* painter, const QRect& rect)
{
    drawCentered(pixmap(element, state), painter, rect);
}

void CThemeHelper::paintScaled(int element, int state, QPainter* painter, const QRect& rect)
{
    painter->drawPixmap(rect, pixmap(element, state));
}

void CThemeHelper::paintThreeHorizontal(int element, int state, QPainter* painter,
                                        const QRect& rect, bool stretch)
{
    const ThreePieces pieces{pixmap(element, state | CTheme::Left),
                             pixmap(element, state | CTheme::Center),
                             pixmap(element, state | CTheme::Right)};
    pieces.paint(painter, rect, Qt::Horizontal, stretch);
}

void CThemeHelper::paintThreeVertical(int element, int state, QPainter* painter, const QRect& rect,
                                      bool stretch)
{
    const ThreePieces pieces{pixmap(element, state | CTheme::Top),
                             pixmap(element, state | CTheme::Middle),
                             pixmap(element, state | CTheme::Bottom)};
    pieces.paint(painter, rect, Qt::Vertical, stretch);
}

void CThemeHelper::drawCentered(const QPixmap& pixmap, QPainter* painter, const QRect& rect)
{
    painter->drawPixmap(rect.x() + (rect.width() - pixmap.width()) / 2,
                        rect.y() + (rect.height() - pixmap.height()) / 2, pixmap);
}

} // namespace flickwell
