#pragma once

#include "platform/export.h"

#include <QImage>
#include <QVector>

/// Reads icon files (.ico): their PNG entries and their uncompressed 32-bit bitmaps.
class KAVREL_EXPORT CIcoReader
{
public:
    /// Appends one upright image for each readable entry, in file order. True when the header is
    /// that of an icon file and `images` is not empty afterwards.
    static bool ConvertIcoToImages(const QByteArray& data, QVector<QImage>& images);
    static bool ConvertIcoToImages(const QString& fileName, QVector<QImage>& images);

private:
    struct iconEntry
    {
        qint32 size;
        qint32 offset;
    };

    static bool analyzeEntry(const iconEntry& entry, QByteArrayView data, QImage& image);
};
