#pragma once

#include <QString>

class QWidget;

namespace quenlolv {

/// What the file dialog of Open and Save As shows.
struct LogFileQuestion
{
    QWidget* owner = nullptr;
    bool save = false;
    /// Where it begins.
    QString folder;
    QString title;
    QString fileName;
    /// Without its dot.
    QString extension;
    /// Patterns in parentheses, entries apart by ";;" ("Logs (*.lml);;All files (*)").
    QString filter;
};

/// Asks with the suite's skinned file dialog, the one of the whole sync family; a save asks
/// before a file is replaced. The chosen path; empty when none was chosen.
QString ChooseLogFile(const LogFileQuestion& question);

/// The filter as that dialog takes it ("Logs (*.lml)|*.lml|All files (*)|*||").
QString DialogFilter(const QString& filter);

} // namespace quenlolv
