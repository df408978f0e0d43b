#pragma once

#include <QDomDocument>
#include <QStringList>

#include <memory>
#include <mutex>

namespace harvane {

/// The launcher's Settings.xml: sections are elements under the root, keys their attributes, and
/// every value is text. A file that is missing, damaged, outdated or lacks a section is rebuilt
/// from the defaults. Writes change the document in memory; `saveSettings` writes the file.
///
/// Section and key names are passed as they are, serials and "C:" included: the file holds them
/// encoded, so that it always parses. Each call takes the object's lock, so threads may share it.
class QellSettings
{
public:
    /// With `reset`, the file is rebuilt from its defaults even when it is valid.
    explicit QellSettings(bool reset);
    /// The same at another place, for the tests.
    QellSettings(const QString& fileName, bool reset);
    ~QellSettings();

    /// Empty when there is no such section or key, or no file.
    QString values(const QString& section, const QString& key);
    /// Creates the section when missing. Does not write the file.
    bool setValue(const QString& section, const QString& key, const QString& value);
    /// Sets the key only where no section of that name has it; true when it exists afterwards.
    bool addValue(const QString& section, const QString& key, const QString& value);
    bool containsKey(const QString& section, const QString& key);
    void addSection(const QString& section);
    void removeSection(const QString& section);
    /// A section of a phone: key i gets value i, and both panes are shown. A phone's existing
    /// section takes the values in place and keeps its choice of panes.
    void addPhoneSection(const QString& section, const QStringList& keys,
                         const QStringList& values);
    bool saveSettings();
    /// Rebuilds the file from its defaults. The object stays, so that threads that hold it go on.
    void reset();

    /// Writes the document atomically: after a failure or a crash the file is as it was.
    static bool save(const QDomDocument* document, const QString& path);

    /// Where the launcher keeps the file; empty when there is no data folder.
    static QString defaultFileName();

    const QString& fileName() const { return m_fileName; }

private:
    void open(bool reset);
    bool isValid();
    void writeDefaults();
    void putDefaultPositions();
    /// Parses the file when that has not been done; false when it cannot be.
    bool ensureLoaded();

    std::unique_ptr<QDomDocument> m_document;
    QString m_fileName;
    bool m_loaded = false;
    std::recursive_mutex m_lock;
};

} // namespace harvane
