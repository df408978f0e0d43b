#include "platform/defaultprograms.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"

#include <QFile>

namespace platform {
namespace {

constexpr QLatin1String kHeading("[Default Applications]");

QString listPath()
{
    return knownFolder(Folder::DesktopConfig) + QStringLiteral("/mimeapps.list");
}

QString typeOf(const QString& line)
{
    return line.section('=', 0, 0).trimmed();
}

bool isEntry(const QString& line)
{
    return line.contains(u'=') && !line.trimmed().startsWith(u'#');
}

QStringList programsOf(const QString& line)
{
    QStringList programs = line.section('=', 1).split(';', Qt::SkipEmptyParts);
    for (QString& program : programs)
        program = program.trimmed();
    programs.removeAll(QString());
    return programs;
}

bool isHeading(const QString& line)
{
    return line.trimmed().startsWith(u'[');
}

/// The line without the desktop file, each other byte of it kept; empty when nothing is left.
QString withoutProgram(const QString& line, const QString& desktopFile)
{
    const qsizetype equals = line.indexOf(u'=');
    QStringList parts = line.mid(equals + 1).split(u';');
    const qsizetype count = parts.size();
    parts.removeIf([&](const QString& part) { return part.trimmed() == desktopFile; });
    if (parts.size() == count)
        return line;
    // The name goes with the separator behind it, or before it where it was the last.
    const QString rest = parts.join(u';');
    if (rest.trimmed().isEmpty())
        return {};
    return line.left(equals + 1) + rest;
}

} // namespace

DefaultPrograms::DefaultPrograms()
{
    QFile file(listPath());
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = file.exists();
        return;
    }
    m_lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        if (m_sectionStart < 0 && m_lines[index].trimmed() == kHeading) {
            m_sectionStart = index + 1;
            m_sectionEnd = m_lines.size();
        } else if (m_sectionStart >= 0 && m_sectionEnd == m_lines.size()
                   && isHeading(m_lines[index])) {
            m_sectionEnd = index;
        }
    }
}

qsizetype DefaultPrograms::lineOf(const QString& mimeType) const
{
    for (qsizetype index = m_sectionStart; index >= 0 && index < m_sectionEnd; ++index) {
        if (isEntry(m_lines[index]) && typeOf(m_lines[index]) == mimeType)
            return index;
    }
    return -1;
}

QStringList DefaultPrograms::of(const QString& mimeType) const
{
    const qsizetype line = lineOf(mimeType);
    return line < 0 ? QStringList() : programsOf(m_lines[line]);
}

void DefaultPrograms::prefer(const QString& mimeType, const QString& desktopFile)
{
    const qsizetype line = lineOf(mimeType);
    if (line >= 0 && of(mimeType).value(0) == desktopFile)
        return;
    m_changed = true;
    if (line >= 0) {
        const QString kept = withoutProgram(m_lines[line], desktopFile);
        const QString rest = kept.isEmpty() ? QString() : kept.section(u'=', 1);
        m_lines[line] = m_lines[line].section(u'=', 0, 0) + u'=' + desktopFile + u';' + rest;
        return;
    }
    if (m_sectionStart < 0) {
        // A file that ends with its line end keeps its last, empty line last.
        const bool endsWithLineEnd = !m_lines.isEmpty() && m_lines.last().isEmpty();
        const qsizetype at = endsWithLineEnd ? m_lines.size() - 1 : m_lines.size();
        m_lines.insert(at, kHeading);
        m_sectionStart = m_sectionEnd = at + 1;
        if (m_lines.size() == 1)
            m_lines.append(QString());
    }
    m_lines.insert(m_sectionStart, mimeType + u'=' + desktopFile + u';');
    ++m_sectionEnd;
}

void DefaultPrograms::forget(const QString& desktopFile)
{
    bool emptied = false;
    for (qsizetype index = m_sectionEnd - 1; index >= m_sectionStart && index >= 0; --index) {
        if (!isEntry(m_lines[index]) || !programsOf(m_lines[index]).contains(desktopFile))
            continue;
        m_changed = true;
        const QString kept = withoutProgram(m_lines[index], desktopFile);
        if (!kept.isEmpty()) {
            m_lines[index] = kept;
            continue;
        }
        m_lines.removeAt(index);
        --m_sectionEnd;
        emptied = true;
    }
    if (!emptied)
        return;
    for (qsizetype index = m_sectionStart; index < m_sectionEnd; ++index) {
        if (!m_lines[index].trimmed().isEmpty())
            return;
    }
    // Only what a preference added was in the section: it goes with its heading. The file's own
    // last line end stays.
    qsizetype end = m_sectionEnd;
    if (end == m_lines.size() && end > m_sectionStart && m_lines.last().isEmpty())
        --end;
    m_lines.remove(m_sectionStart - 1, end - m_sectionStart + 1);
    m_sectionStart = m_sectionEnd = -1;
}

bool DefaultPrograms::save() const
{
    if (m_unreadable)
        return false;
    if (!m_changed)
        return true;
    const QString text = m_lines.join(u'\n');
    if (text.trimmed().isEmpty())
        return !QFile::exists(listPath()) || QFile::remove(listPath());
    return replaceFile(listPath(), text.toUtf8());
}

} // namespace platform
