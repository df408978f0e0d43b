#pragma once

#include "platform/export.h"

#include <QStringList>

#include <span>

/// A place in the tree that the file dialogs show, as the names that lead to it. Unlike a path it
/// can also name a place outside the file system, such as Network. The first name of a file or
/// folder is "/"; the empty list names nothing.
using ItemIdList = QStringList;
/// A list, or the rest of one.
using ItemIdSpan = std::span<const QString>;

enum class SpecialFolder { Desktop, Documents, Network };

/// The list without its first item; empty after the last.
KAVREL_EXPORT ItemIdSpan nextItemId(ItemIdSpan list);
KAVREL_EXPORT int itemIdCount(ItemIdSpan list);

KAVREL_EXPORT ItemIdList itemOfPath(const QString& path);
/// Empty for a place outside the file system.
KAVREL_EXPORT QString pathOfItem(ItemIdSpan item);

KAVREL_EXPORT ItemIdList specialFolderItem(SpecialFolder folder);
/// Empty for Network.
KAVREL_EXPORT QString specialFolderPath(SpecialFolder folder);
