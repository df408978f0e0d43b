#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace uninstall {

/// One dialog of an old uninstaller, and the lines that answer it.
struct Dialog
{
    const char* name;
    QStringList answers;
};

/// The lines of a response file that answers `dialogs` in their order for `productCode`: the
/// order section with Dlg0, the count, the other Dlg entries, then one section per dialog.
QStringList responseLines(const QString& productCode, const std::vector<Dialog>& dialogs);

/// Writes the lines anew, each ended by a line feed, in `charset`. False when it cannot.
bool writeResponseFile(const QString& path, const QStringList& lines, const QByteArray& charset);

} // namespace uninstall
