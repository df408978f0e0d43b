/*
 * Mirrors the registry's extension keys into files that the desktop reads: a desktop file for each
 * extension, a list of MIME types and the default programs. mirrorFileAssociations() compares the
 * desktop files on disk with the registry's extensions, writes those that are wanted and removes
 * the rest. The desktop files serve as the record of what was mirrored before, so their names must
 * follow from the extension alone. Commands are read through openCommandFor(), on which the
 * mirroring, the reclaiming and programOpening() all rest.
 */
#include "platform/fileassociations.h"

#include "platform/atomicfile.h"
#include "platform/defaultprograms.h"
#include "platform/desktopentry.h"
#include "platform/folders.h"
#include "platform/outwardactions.h"
#include "platform/settings.h"

#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>

namespace platform {
namespace {

constexpr QLatin1String kOwnTypePrefix("application/x-kavrel-");

// The whole key must match: ".mp4" passes, while "video", "." and ".tar.gz" do not.
bool isExtension(const QString& key)
{
    static const QRegularExpression extension(QRegularExpression::anchoredPattern("\\.\\w+"));
    return extension.match(key).hasMatch();
}

QString suffixOf(const QString& extension)
{
    return extension.mid(1).toLower();
}

// Also builds the pattern for all mirrored files: ".MP4" gives "kavrel-open-mp4.desktop", and ".*"
// gives "kavrel-open-*.desktop".
QString desktopFileOf(const QString& extension)
{
    return QStringLiteral("kavrel-open-%1.desktop").arg(suffixOf(extension));
}

QDir desktopFileFolder()
{
    return QDir(knownFolder(Folder::DesktopData) + QStringLiteral("/applications"));
}

QString mimeTypeOf(const QString& extension)
{
    // Looks at the name alone, so no such file has to exist. An extension that no type claims, say
    // ".xyz", becomes "application/x-kavrel-xyz".
    const QList<QMimeType> known = QMimeDatabase().mimeTypesForFileName("file" + extension);
    return known.isEmpty() ? kOwnTypePrefix + suffixOf(extension) : known.first().name();
}

QStringList splitCommand(const QString& commandLine)
{
    // A program's path may hold blanks although it is not in quotes.
    QStringList words = QProcess::splitCommand(commandLine);
    // Tries ever longer beginnings until one names a file: /opt/My App/run "%1" splits into three
    // words, the first two joined are the program, and "%1" stays an argument.
    for (qsizetype count = 1; count <= words.size(); ++count) {
        const QString program = words.first(count).join(' ');
        if (QFileInfo(program).isFile())
            return QStringList{program} + words.mid(count);
    }
    // No beginning is a file, as with a program that is gone: the plain split stands.
    return words;
}

/// One word of the Exec line, where "%1" stands for the file.
QString execWord(const QString& word)
{
    if (word == "%1")
        return QStringLiteral("%f");
    return desktopExecWord(word);
}

// `command` must hold at least the program, whose file name goes into the entry's name.
bool writeDesktopFile(const QString& extension, const QStringList& command)
{
    QStringList words;
    std::ranges::transform(command, std::back_inserter(words), execWord);
    // One arg() call fills all three places in a single pass, so a "%2" inside a program's name is
    // not taken for a place. simplified() keeps a line break in that name from starting a new line
    // of the entry.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nNoDisplay=true\n"
                                        "Name=Kavrel %1\nExec=%2\nMimeType=%3;\n")
                             .arg(QFileInfo(command.first()).fileName().simplified(),
                                  words.join(' '), mimeTypeOf(extension));
    return replaceFile(desktopFileFolder().filePath(desktopFileOf(extension)), text.toUtf8());
}

/// Tells the desktop of the extensions that only the suite knows; where there are none, it keeps
/// no list of the suite's.
bool writeOwnMimeTypes(const QStringList& extensions)
{
    QString types;
    for (const QString& extension : extensions) {
        if (const QString type = mimeTypeOf(extension); type.startsWith(kOwnTypePrefix)) {
            types += QStringLiteral("<mime-type type=\"%1\"><glob pattern=\"*.%2\"/></mime-type>\n")
                         .arg(type, suffixOf(extension));
        }
    }
    const QString path = knownFolder(Folder::DesktopData) + "/mime/packages/kavrel.xml";
    // A list left from an earlier run is deleted; one that never existed counts as success.
    if (types.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    const QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/"
                                       "shared-mime-info\">\n")
                        + types + QStringLiteral("</mime-info>\n");
    return replaceFile(path, xml.toUtf8());
}

/// A program named by its path that is not there, as after the suite has been removed, opens
/// nothing: the desktop is not told of it. Its registration stays, and is mirrored again once the
/// program is back.
bool isGone(const QStringList& command)
{
    // A bare program name is not checked and never counts as gone, nor does an empty command.
    return QDir::isAbsolutePath(command.value(0)) && !QFileInfo(command.value(0)).isFile();
}

QStringList associatedExtensions()
{
    QStringList extensions = Settings(QStringLiteral("HKCR")).childGroups();
    // The groups hold file types beside the extensions, so keys of another form are dropped before
    // a command is looked up.
    extensions.removeIf([](const QString& key) {
        if (!isExtension(key))
            return true;
        const QStringList command = openCommandFor(key);
        return command.isEmpty() || isGone(command);
    });
    return extensions;
}

} // namespace

bool mirrorFileAssociations()
{
    QDir folder = desktopFileFolder();
    // Starts as every file mirrored earlier; the loop below takes out those still wanted, and what
    // remains is stale.
    QStringList leftOver = folder.entryList({desktopFileOf(".*")}, QDir::Files);
    const QStringList extensions = associatedExtensions();
    if (extensions.isEmpty() && leftOver.isEmpty())
        return true; // nothing to tell the desktop, which keeps no trace of the suite

    DefaultPrograms defaults;
    bool written = writeOwnMimeTypes(extensions);
    for (const QString& extension : extensions) {
        // The &= runs its right side even after a failure, so one file that cannot be written does
        // not stop the others.
        written &= writeDesktopFile(extension, openCommandFor(extension));
        // Only a new association becomes the default: the user may have chosen otherwise since.
        if (!leftOver.removeOne(desktopFileOf(extension)))
            defaults.prefer(mimeTypeOf(extension), desktopFileOf(extension));
    }
    for (const QString& file : std::as_const(leftOver)) {
        written &= folder.remove(file);
        defaults.forget(file);
    }
    written &= defaults.save();

    // Comes last, when the files and defaults are in place, and also when some of them failed.
    outwardActions().fileTypesChanged();
    return written;
}

bool reclaimFileType(const QString& extension)
{
    // Mirroring comes first so that the desktop file exists before it is made the default. It
    // leaves the default of an already mirrored extension alone, hence the prefer() below.
    if (!mirrorFileAssociations() || openCommandFor(extension).isEmpty())
        return false;

    DefaultPrograms defaults;
    defaults.prefer(mimeTypeOf(extension), desktopFileOf(extension));
    return defaults.save();
}

QStringList openCommandFor(const QString& extension)
{
    const Settings classes(QStringLiteral("HKCR"));
    const QString type = classes.value(extension + "/.").toString();
    if (type.isEmpty())
        return {};

    const QString defaultVerb = classes.value(type + "/shell/.").toString();
    // The type's own default verb goes before "open". A command that is present but empty ends the
    // search and gives an empty list, which callers take as no association.
    for (const QString& verb : {defaultVerb, QStringLiteral("open")}) {
        const QVariant command = classes.value(type + "/shell/" + verb + "/Command/.");
        if (command.isValid())
            return splitCommand(command.toString());
    }
    return {};
}

QString programOpening(const QString& extension)
{
    const QString chosen = DefaultPrograms().of(mimeTypeOf(extension)).value(0);
    // Any of the mirrored files counts as the suite's, not just this extension's: ".jpg" and
    // ".jpeg" share a MIME type, whose default can name only one of them first.
    if (!chosen.isEmpty() && !QDir::match(desktopFileOf(".*"), chosen))
        return {};
    const QStringList command = openCommandFor(extension);
    return isGone(command) ? QString() : command.value(0);
}

} // namespace platform
