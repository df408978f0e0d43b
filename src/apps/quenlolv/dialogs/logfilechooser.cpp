/*
 * Turns a LogFileQuestion into the suite's file dialog and its answer into a path. ChooseLogFile
 * passes the filter through DialogFilter, because the dialog takes entries parted by bars instead
 * of ";;".
 */
#include "quenlolv/dialogs/logfilechooser.h"

#include "ostrel/filedialog/quibfiledialog.h"

#include <QStringList>

namespace quenlolv {

QString DialogFilter(const QString& filter)
{
    QString converted;
    for (const QString& entry : filter.split(u";;"_qs, Qt::SkipEmptyParts)) {
        // The last pair of parentheses counts, so a name may hold others: "Old (a) (*.lml *.txt)"
        // gives the patterns "*.lml;*.txt". An entry without a pair gets "*".
        const qsizetype open = entry.lastIndexOf(u'(');
        const qsizetype close = entry.lastIndexOf(u')');
        const QString patterns = open >= 0 && close > open
                                     ? entry.mid(open + 1, close - open - 1).replace(u' ', u';')
                                     : u"*"_qs;
        converted += entry + u'|' + patterns + u'|';
    }
    // Each entry already ends in a bar; this one closes the list, and an empty filter becomes "|".
    return converted + u'|';
}

QString ChooseLogFile(const LogFileQuestion& question)
{
    constexpr std::uint32_t kFlags = ostrel::OFN_HIDEREADONLY | ostrel::OFN_OVERWRITEPROMPT;
    constexpr int kSaveDialog = 0;
    constexpr int kOpenDialog = 1;
    ostrel::CQuibFileDialog dialog(question.save ? kSaveDialog : kOpenDialog, question.extension,
                                   question.fileName, kFlags, DialogFilter(question.filter),
                                   question.owner);
    dialog.m_ofn.lpstrTitle = question.title;
    dialog.m_ofn.lpstrInitialDir = question.folder;
    return dialog.DoModal() == ostrel::IDOK ? dialog.GetPathName() : QString();
}

} // namespace quenlolv
