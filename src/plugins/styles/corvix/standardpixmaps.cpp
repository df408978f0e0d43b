/*
 * Supplies the theme's own pictures for Qt's standard-pixmap numbers and for the extra numbers the
 * style defines. themePixmap tries the button-icon table first, then a switch over the pictures
 * held in m_pixmaps, then the calendar ranges, and gives nullopt for a number the theme does not
 * cover. standardPixmap and standardIcon both go through it and turn to FlatStyle only on nullopt,
 * so a null pixmap from the theme still counts as an answer.
 */
#include "styleapi/corvix.h"
#include "styles/common/pixmaps.h"
#include "styles/corvix/buttonicons.h"
#include "styles/corvix/corvixstyle.h"

#include <QGuiApplication>
#include <QPainter>

using namespace corvix;
using styles::Normal;

namespace {

// The texts are lookup keys: themePixmap passes them through buttonText and uses the result to
// find an icon in m_buttonIcons. Numbers may share a text, as the two "Help" rows do.
constexpr std::pair<QStyle::StandardPixmap, const char*> kButtonTexts[] = {
    {QStyle::SP_MessageBoxQuestion, "Help"},   {QStyle::SP_DialogOkButton, "OK"},
    {QStyle::SP_DialogCancelButton, "Cancel"}, {QStyle::SP_DialogHelpButton, "Help"},
    {QStyle::SP_DialogOpenButton, "Open"},     {QStyle::SP_DialogSaveButton, "Save"},
    {QStyle::SP_DialogCloseButton, "Close"},   {QStyle::SP_DialogApplyButton, "Apply"},
    {QStyle::SP_DialogYesButton, "Yes"},       {QStyle::SP_DialogNoButton, "No"},
};

QPixmap itemHighlight(const QPixmap& image, const QStyleOption* option)
{
    // Without an option there is no size or focus state to draw for, so the unstretched source
    // picture is returned.
    if (!option || option->version < 1)
        return image;
    if (option->rect.isEmpty())
        return {};

    QPixmap highlight(option->rect.size());
    highlight.fill(Qt::transparent);
    QPainter painter(&highlight);
    styles::drawNinePartPixmap(&painter, image, highlight.rect(), {2, 2, 2, 2});
    // The painter has to release the pixmap before it is returned or read by tintPixmap.
    painter.end();
    if (option->state & QStyle::State_HasFocus)
        return highlight;
    // Without focus the highlight is tinted with white at alpha 125 of 255, roughly half strength.
    return styles::tintPixmap(highlight, QColor(255, 255, 255, 125));
}

QPixmap storageButton(const StatePixmaps& images, const QStyleOption* option)
{
    if (!option || option->version < 1)
        return {};
    // The look follows the state only under the mouse; a button that is held down while the
    // pointer is elsewhere gets the Normal picture.
    return images[option->state & QStyle::State_MouseOver ? styles::lookOf(option->state) : Normal];
}

std::optional<QPixmap> calendarPixmap(const ThemePixmaps& pixmaps, QStyle::StandardPixmap which)
{
    // The subtraction turns a number into an array index, so the numbers of a range must be
    // consecutive and in the array's order. SP_DayMode gives index 0, "day", and the number after
    // it gives index 1, "day_selected".
    if (which >= SP_Memo && which <= SP_Birthday)
        return pixmaps.entryTypeIcons[which - SP_Memo];
    if (which >= SP_Recurring && which <= SP_Alarm)
        return pixmaps.entryMarkIcons[which - SP_Recurring];
    if (which >= SP_DayMode && which <= SP_ListModeSelected)
        return pixmaps.calendarModeIcons[which - SP_DayMode];
    return std::nullopt;
}

} // namespace

QPixmap CCorvixStyle::splashPixmap()
{
    // Loaded on request instead of being held in m_pixmaps.
    return QPixmap(imagePath("splash-screen"));
}

QPixmap CCorvixStyle::directedPixmap(const QPixmap& pixmap)
{
    // Follows the layout direction of the whole application, because no widget or option is passed
    // in here.
    return QGuiApplication::isRightToLeft() ? styles::mirroredPixmap(pixmap) : pixmap;
}

std::optional<QPixmap> CCorvixStyle::themePixmap(StandardPixmap which,
                                                 const QStyleOption* option) const
{
    for (const auto& [number, text] : kButtonTexts) {
        // If the key has no icon, value gives an empty QIcon and the result is a null pixmap, not
        // nullopt, so the base style is not asked.
        if (number == which)
            return m_buttonIcons.value(buttonText(text)).pixmap(32, 32);
    }

    // The cast to an integer lets the style's own numbers stand as case labels beside Qt's
    // enumerators.
    switch (quint32(which)) {
    case SP_TitleBarMenuButton:
        return m_pixmaps.appIconSmall;
    case SP_TitleBarMinButton:
        return directedPixmap(m_pixmaps.titleMinimize[Normal]);
    case SP_TitleBarMaxButton:
        return directedPixmap(m_pixmaps.titleMaximize[Normal]);
    case SP_TitleBarCloseButton:
        return directedPixmap(m_pixmaps.titleClose[Normal]);
    case SP_TitleBarNormalButton:
        return directedPixmap(m_pixmaps.titleRestore[Normal]);
    case SP_MessageBoxInformation:
        return m_pixmaps.guideInformation;
    case SP_MessageBoxWarning:
    case SP_MessageBoxCritical:
    case SP_Warning:
        return m_pixmaps.guideWarning;
    case SP_UserError:
        return m_pixmaps.guideUserError;
    case SP_Splash:
        return splashPixmap();
    case SP_MakerLogo:
        return m_pixmaps.makerLogo;
    case SP_AppIconMedium:
        return m_pixmaps.appIconMedium;
    case SP_AppIconLarge:
        return m_pixmaps.appIconLarge;
    case SP_AboutBackground:
        return QPixmap(imagePath("about-screen-background"));
    case SP_CloseButtonAlone:
        return m_pixmaps.titleCloseAlone[Normal];
    case SP_SearchMoveArea:
        return m_pixmaps.searchMoveArea;
    case SP_ItemHighlight:
        return itemHighlight(m_pixmaps.itemHighlight, option);
    case SP_StorageButton:
        return storageButton(m_pixmaps.storageButton, option);
    case SP_MoreEvents:
        return m_pixmaps.moreEventsIcon;
    default:
        return calendarPixmap(m_pixmaps, which);
    }
}

QPixmap CCorvixStyle::standardPixmap(StandardPixmap which, const QStyleOption* option,
                                     const QWidget* widget) const
{
    const std::optional<QPixmap> pixmap = themePixmap(which, option);
    return pixmap ? *pixmap : FlatStyle::standardPixmap(which, option, widget);
}

QIcon CCorvixStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Here the button's own text is the key, without buttonText, so it must already have the form
    // in which m_buttonIcons stores it. The contains check lets an unknown text go on to the
    // lookups below instead of ending in an empty icon.
    if (which == SP_ButtonIconForText && button && m_buttonIcons.contains(button->text))
        return m_buttonIcons.value(button->text);

    // The base style builds its icons from its own pictures, never from `standardPixmap`.
    const std::optional<QPixmap> pixmap = themePixmap(which, option);
    return pixmap ? QIcon(*pixmap) : FlatStyle::standardIcon(which, option, widget);
}
