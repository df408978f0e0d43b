#pragma once

#include <QString>
#include <QStringList>

namespace quenlolv {

/// The logs that the viewer's command line names, in order. An argument "/last", in any case and
/// only as a whole argument, names the newest recent log alone (none when the list is empty).
/// Every other argument is one path, taken whole and in its case; surrounding double quotes are
/// removed, and a path that is not absolute names the file of that name in the program's folder.
QStringList LogFilesFromArguments(const QStringList& arguments, const QStringList& recentFiles,
                                  const QString& programFolder);

} // namespace quenlolv
