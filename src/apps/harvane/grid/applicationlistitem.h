#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace harvane {

/// The statistics index of an item whose key the key table lacks.
inline constexpr int kUnknownApplicationIndex = 13;
/// The key of the item that offers the successor suite.
inline constexpr char kBrollaOfferKey[] = "BROLLA";

/// One entry of the application grid: a program, a hosted view, a web link or an offer.
struct QellApplicationListItem
{
    /// A program's path, an address, or a word that names what the item starts ("WPD", "WXH",
    /// or one ending in "CONTACTS", "MESSAGES" or "CALENDAR").
    QString program;
    QString arguments;
    QString description;
    QString title;
    int column = -1;
    int row = -1;
    QImage icon;
    QImage centeredIcon;
    bool overlayMark = false;
    bool disabledMark = false;
    bool isAddon = false;
    bool isWebLink = false;
    bool isPalisadeView = false;
    bool isFakeAddon = false;
    bool needsUsbMode = true;
    QString palisadeArgument;
    QString key;
    bool viaWebUpdate = false;
    int appIndex = kUnknownApplicationIndex;

    /// The picture at the size at which the grid shows it.
    QIcon toolkitIcon() const;
    QIcon centeredToolkitIcon() const;
};

} // namespace harvane
