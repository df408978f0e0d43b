/*
 * Turns the XML caches into lists of records and back. Files and profiles are read along the same
 * path: the bytes go to parseSection(), which finds the section and calls a parser for each
 * matching element. Writing goes the other way, merges the new entries with what the file holds
 * unless told to overwrite, and replaces the whole file. Only writing takes a lock.
 */
#include "flickwell/core/collection/cachefiles.h"

#include "platform/atomicfile.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace flickwell {
namespace {

constexpr int kIndentation = 4;

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Goes to the next child with that name; false at the end of the current element.
bool findChild(QXmlStreamReader& xml, QStringView name)
{
    // Elements with other names are skipped whole, so a match is a direct child and not something
    // nested deeper. A reader in error ends the loop too, so callers tell that from a normal end
    // with hasError().
    while (xml.readNextStartElement()) {
        if (xml.name() == name)
            return true;
        xml.skipCurrentElement();
    }
    return false;
}

template<typename Entry>
QList<Entry> parseSection(const QByteArray& document, QStringView section, QStringView element,
                          Entry (*parseEntry)(QXmlStreamReader&))
{
    // An unreadable file arrives here as no bytes, which the reader would treat as a parse error;
    // leaving early keeps that out of the log.
    if (document.isEmpty())
        return {};

    QList<Entry> entries;
    QXmlStreamReader xml(document);
    if (xml.readNextStartElement() && findChild(xml, section)) {
        // parseEntry must consume its element up to the end tag, or the next findChild() would
        // search inside that element instead of after it.
        while (findChild(xml, element))
            entries.append(parseEntry(xml));
    }
    // An error also drops the entries read before it, so a damaged section does not come back in
    // part.
    if (!xml.hasError())
        return entries;

    qWarning("Parse error at line %d, column %d:\n%s", int(xml.lineNumber()),
             int(xml.columnNumber()), qPrintable(xml.errorString()));
    return {};
}

CachedFile parseFile(QXmlStreamReader& xml)
{
    // Taken before the text is read, because that moves the reader on to the end tag, which has no
    // attributes. A missing number becomes 0.
    const QXmlStreamAttributes attributes = xml.attributes();
    return {xml.readElementText(QXmlStreamReader::IncludeChildElements),
            attributes.value("playback_sec").toInt(), attributes.value("stamp").toString()};
}

PhoneProfile parseProfile(QXmlStreamReader& xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    // The memory named in the attribute comes first in the list, followed by those of the child
    // elements in document order.
    PhoneProfile profile{
        .phoneName = attributes.value("Name").toString(),
        .phoneId = attributes.value("ID").toString(),
        .connection = attributes.value("Connections").toInt(),
        .memory = attributes.value("MS").toInt(),
        .quality = attributes.value("Quality").toInt(),
        .supportedMemories = {attributes.value("PMName").toString()},
    };
    while (findChild(xml, u"memory"))
        profile.supportedMemories.append(
            xml.readElementText(QXmlStreamReader::IncludeChildElements));
    return profile;
}

/// Each path once, at the place of its last entry.
QList<CachedFile> withoutRepeats(const QList<CachedFile>& files)
{
    QSet<QString> seen;
    QList<CachedFile> kept;
    // Walking backwards meets the last entry of a path first, and prepending restores the order:
    // a, b, a becomes b, a, with the values of the later a.
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (!seen.contains(file->path)) {
            seen.insert(file->path);
            kept.prepend(*file);
        }
    }
    return kept;
}

QList<CachedFile> merged(QList<CachedFile> present, const QList<CachedFile>& renewed)
{
    QSet<QString> paths;
    for (const CachedFile& file : renewed)
        paths.insert(file.path);
    // With a, b, c present and b renewed, the result is a, c, b.
    present.removeIf([&](const CachedFile& file) { return paths.contains(file.path); });
    return present + renewed;
}

QByteArray documentOf(QStringView section, const QList<CachedFile>& files)
{
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(kIndentation);
    xml.writeStartDocument();
    xml.writeStartElement("AppSettings");
    xml.writeStartElement(section.toString());
    xml.writeAttribute("Timestamp", QDateTime::currentDateTime().toString(u"dd.MM.yyyy, HH:mm"));
    for (const CachedFile& file : files) {
        xml.writeStartElement(u"File"_qs);
        xml.writeAttribute(u"playback_sec"_qs, QString::number(file.duration));
        // A missing attribute is read back as an empty stamp, so leaving it out loses nothing.
        if (!file.stamp.isEmpty())
            xml.writeAttribute(u"stamp"_qs, file.stamp);
        xml.writeCharacters(file.path);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return document;
}

} // namespace

QList<CachedFile> parseFileList(const QByteArray& document, QStringView section)
{
    return parseSection(document, section, u"File", parseFile);
}

QList<PhoneProfile> parseProfiles(const QByteArray& document)
{
    return parseSection(document, u"Profiles", u"Phone", parseProfile);
}

QList<CachedFile> readFileList(const QString& path, QStringView section)
{
    return parseFileList(contentsOf(path), section);
}

QList<PhoneProfile> readProfiles(const QString& path)
{
    return parseProfiles(contentsOf(path));
}

bool writeFileList(const QString& path, QStringView section, const QList<CachedFile>& files,
                   bool overwrite)
{
    // One lock for all the files that this process writes here. It has to cover the reading as
    // well: an entry that another writer added between reading and replacing would be lost.
    static QMutex writing;
    const QMutexLocker locker(&writing);
    const QList<CachedFile> renewed = withoutRepeats(files);
    const QList<CachedFile> written =
        overwrite ? renewed : merged(readFileList(path, section), renewed);
    return platform::replaceFile(path, documentOf(section, written));
}

} // namespace flickwell
