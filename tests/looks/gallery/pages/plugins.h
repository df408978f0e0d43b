#pragma once

#include <QStringList>
#include <QStyle>

/// The style and graphics plug-ins of the built tree.
namespace looks {

/// What Qt's style factory makes of `key`; the caller owns it.
QStyle* createStyle(const QString& key);

/// Loads the three style libraries and the five graphics ones; the result is how many loaded.
int loadAllPlugins();

/// The paths of all registered resources, except Qt's own.
QStringList resourceFiles();

} // namespace looks
