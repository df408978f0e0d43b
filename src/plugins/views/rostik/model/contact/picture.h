#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

/// A contact's picture: an encoded image file and the format name that came with it.
class CPicture
{
public:
    CPicture() = default;
    /// Encodes the pixmap as JPEG.
    explicit CPicture(const QPixmap& pixmap);
    CPicture(const QString& format, const QByteArray& bytes)
        : m_format(format)
        , m_bytes(bytes)
    {}
    virtual ~CPicture() = default;
    CPicture(const CPicture&) = default;
    CPicture& operator=(const CPicture&) = default;

    const QString& format() const { return m_format; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QString m_format;
    QByteArray m_bytes;
};
