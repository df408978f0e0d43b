#include "styles/corvix/buttonicons.h"

#include "styles/corvix/themepixmaps.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace corvix {
namespace {

struct IconRow
{
    const char* text;
    const char* image;
};

constexpr IconRow kButtonIcons[] = {
    {"Next", "but_next_32"},
    {"Back", "but_back_32"},
    {"Delete", "but_delete_32"},
    {"Last", "but_lastfolder_32"},
    {"Up", "but_levelup_32"},
    {"New folder", "but_newfolder_32"},
    {"Browse", "but_browse_32"},
    {"Print", "but_print_32"},
    {"Search", "but_search_32"},
    {"Save", "but_save_32"},
    {"Save as", "but_saveas_32"},
    {"Cancel", "but_cancel_32"},
    {"Close", "but_no_32"},
    {"OK", "but_yes_32"},
    {"Yes", "but_yes_32"},
    {"Yes to all", "but_yesall_32"},
    {"No", "but_no_32"},
    {"No to all", "but_noall_32"},
    {"Apply", "but_apply_32"},
    {"Restore default settings", "but_restore_32"},
    {"Show details", "but_listview_32"},
    {"Show thumbnails", "but_thumbnailview_32"},
    {"Show single", "but_singleitemview_32"},
    {"Play", "but_play_32"},
    {"Stop", "but_stop_32"},
    {"Refresh", "but_refresh_32"},
    {"To:", "but_contact_32"},
    {"Cc:", "but_contact_32"},
    {"Previous slide", "but_prevslide_32"},
    {"Next slide", "but_nextslide_32"},
};

/// These look the same when disabled.
constexpr IconRow kUndimmedIcons[] = {
    {"Convert", "but_convert_32"},
    {"Use original format", "but_useoriginal_32"},
};

/// These are reached through object names, so their keys are the same in every language.
constexpr IconRow kUntranslatedIcons[] = {
    {"Clear", "but_close_15"},
    {"Call", "but_call_32"},
};

constexpr IconRow kMenuIcons[] = {
    {"&Last", "but_lastfolder_32"},
    {"&Up", "but_levelup_32"},
    {"&New folder", "but_newfolder_32"},
    {"&Show details", "but_listview_32"},
    {"Show &thumbnails", "but_thumbnailview_32"},
};

QIcon loadIcon(const QString& path, const char* disabledSuffix = "_dim")
{
    QIcon icon;
    icon.addPixmap(QPixmap(path), QIcon::Normal);
    icon.addPixmap(QPixmap(QString(path).insert(path.lastIndexOf('.'), disabledSuffix)),
                   QIcon::Disabled);
    return icon;
}

} // namespace

QString stripMnemonic(QString text)
{
    static const QRegularExpression mnemonic("&(?!&)");
    return text.remove(mnemonic);
}

QString buttonText(const char* text, const char* disambiguation)
{
    return QCoreApplication::translate("Button text", text, disambiguation);
}

QHash<QString, QIcon> loadButtonIcons()
{
    QHash<QString, QIcon> icons;
    for (const auto& [text, image] : kButtonIcons)
        icons.insert(buttonText(text), loadIcon(iconPath(image)));
    icons.insert(buttonText("Help"), loadIcon(guidePath("gw_help_32")));
    for (const auto& [text, image] : kUndimmedIcons)
        icons.insert(buttonText(text), loadIcon(iconPath(image), ""));
    for (const auto& [text, image] : kUntranslatedIcons)
        icons.insert(text, loadIcon(iconPath(image)));
    for (const auto& [text, image] : kMenuIcons)
        icons.insert(stripMnemonic(QCoreApplication::translate("Menu text", text)),
                     loadIcon(iconPath(image)));
    return icons;
}

QHash<QString, QString> loadAliasTexts()
{
    return {
        {buttonText("Restore defaults"), buttonText("Restore default settings")},
        {buttonText("Open"), buttonText("Browse")},
        {buttonText("Storage folders"), buttonText("Browse")},
    };
}

} // namespace corvix
