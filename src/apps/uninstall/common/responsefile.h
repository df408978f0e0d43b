#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>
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

/// A new, empty response file in the user's own temporary folder, its name starting with `stem`
/// and ending in ".iss", the rest of it unguessable. It is made anew, never through a link that
/// is already there, and goes with the object. Null when it cannot be made.
std::unique_ptr<QTemporaryFile> createResponseFile(const QString& stem);

/// Writes the lines, each ended by a line feed, in `charset`. False when it cannot.
bool writeResponseFile(QFile& file, const QStringList& lines, const QByteArray& charset);

} // namespace uninstall
