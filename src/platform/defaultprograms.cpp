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

QStringList programsOf(const QString& line)
{
    return line.section('=', 1).trimmed().split(';', Qt::SkipEmptyParts);
}

QString lineFor(const QString& mimeType, const QStringList& programs)
{
    return mimeType + '=' + programs.join(';') + ';';
}

} // namespace

DefaultPrograms::DefaultPrograms()
{
    QFile file(listPath());
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = file.exists();
        return;
    }

    QStringList* section = &m_linesBefore;
    for (const QString& line : QString::fromUtf8(file.readAll()).trimmed().split('\n')) {
        if (line.trimmed() == kHeading) {
            section = &m_defaults;
            continue;
        }
        if (section == &m_defaults && line.startsWith('['))
            section = &m_linesAfter;
        section->append(line);
    }
}

QStringList DefaultPrograms::of(const QString& mimeType) const
{
    const auto line = std::ranges::find(m_defaults, mimeType, typeOf);
    return line == m_defaults.end() ? QStringList() : programsOf(*line);
}

void DefaultPrograms::prefer(const QString& mimeType, const QString& desktopFile)
{
    QStringList programs = QStringList{desktopFile} + of(mimeType);
    programs.removeDuplicates();
    m_defaults.removeIf([&](const QString& line) { return typeOf(line) == mimeType; });
    m_defaults.prepend(lineFor(mimeType, programs));
}

void DefaultPrograms::forget(const QString& desktopFile)
{
    QStringList kept;
    for (const QString& line : std::as_const(m_defaults)) {
        QStringList programs = programsOf(line);
        if (programs.removeAll(desktopFile) == 0)
            kept.append(line);
        else if (!programs.isEmpty())
            kept.append(lineFor(typeOf(line), programs));
    }
    m_defaults = kept;
}

bool DefaultPrograms::save() const
{
    const QStringList lines = m_linesBefore + QStringList{kHeading} + m_defaults + m_linesAfter;
    return !m_unreadable && replaceFile(listPath(), lines.join('\n').toUtf8() + '\n');
}

} // namespace platform
