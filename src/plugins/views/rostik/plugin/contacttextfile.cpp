#include "rostik/plugin/contacttextfile.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "rostik/common/helpers.h"

#include <QCoreApplication>

ContactTextFile::ContactTextFile(QWidget* owner)
    : m_owner(owner)
{}

bool ContactTextFile::openForWriting(const QString& path)
{
    m_output.setFileName(path);
    if (!m_output.open(QIODevice::WriteOnly)) {
        rostik::showFileCreationError(m_owner, m_output.error());
        return false;
    }
    // The writers end their lines with LF; the file has CR LF, so the text is gathered first.
    m_stream.setString(&m_written);
    return true;
}

bool ContactTextFile::openForReading(const QString& path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CCommonMessageBox::critical(
            m_owner, rostik::contactsMessageTitle(),
            QCoreApplication::translate("Error message", "Opening the file '%1' failed").arg(path),
            CCommonMessageBox::Ok);
        return false;
    }
    m_size = m_file.size();
    m_stream.setDevice(&m_file);
    // A byte-order mark chooses the encoding; a file without one is in the user's own.
    m_stream.setEncoding(QStringConverter::System);
    m_stream.setAutoDetectUnicode(true);
    return true;
}

bool ContactTextFile::close()
{
    m_stream.flush();
    if (!m_output.isOpen()) {
        m_file.close();
        return true;
    }
    m_written.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_written.replace(u'\n', QStringLiteral("\r\n"));
    QTextStream out(&m_output);
    out.setEncoding(QStringConverter::Utf16LE);
    out.setGenerateByteOrderMark(true);
    out << m_written;
    out.flush();
    if (out.status() == QTextStream::Ok && m_output.commit())
        return true;
    rostik::showFileCreationError(m_owner, m_output.error());
    return false;
}

QString ContactTextFile::readLine()
{
    QString line = m_stream.readLine();
    m_charactersRead += line.size() + 1;
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

int ContactTextFile::progressPercent() const
{
    if (m_size == 0 || m_charactersRead >= m_size)
        return 100;
    return int(m_charactersRead * 100 / m_size);
}
