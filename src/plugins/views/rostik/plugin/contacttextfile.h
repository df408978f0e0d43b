#pragma once

#include "rostik/files/contactfilereader.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

class QWidget;

/// The file of a CSV or text import or export. Files are written as UTF-16 with a byte-order
/// mark and CR LF line ends; read by their mark, or as UTF-8 without one.
class ContactTextFile : public ContactLineReader
{
public:
    explicit ContactTextFile(QWidget* owner);

    /// False, after telling the owner why, when the file cannot be created. What is written
    /// replaces the file only at `close`.
    bool openForWriting(const QString& path);
    /// False, after telling the owner, when the file cannot be opened.
    bool openForReading(const QString& path);
    /// False, after telling the owner, when a written file could not be stored.
    bool close();

    /// One line without its line end, which may be CR LF or LF.
    QString readLine() override;
    bool atEnd() const override { return m_stream.atEnd(); }
    /// How much of the file has been read, from 0 to 100.
    int progressPercent() const;
    QTextStream& stream() { return m_stream; }

private:
    QWidget* m_owner;
    QFile m_file;
    QSaveFile m_output;
    QString m_written;
    QTextStream m_stream;
    qint64 m_size = 0;
    qint64 m_charactersRead = 0;
};
