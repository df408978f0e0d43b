#pragma once

#include <QStringList>

#include <memory>

class CMessageMMS;

namespace viewertest {

/// What one slide of a test message holds; empty paths leave the item out.
struct SlideContent
{
    QString image;
    QString music;
    QString video;
    QString text;
    int durationMs = 8000;
};

/// A multimedia message as one arrives: built, written as a message file and read back, its
/// presentation not yet read.
/// Files of `otherFiles` go along as parts that no slide shows.
std::unique_ptr<CMessageMMS> receivedMessage(const QList<SlideContent>& slides,
                                             const QByteArray& businessCard = {},
                                             const QStringList& otherFiles = {});

/// A picture of that size, written as a PNG file.
QString writePicture(const QString& name, QSize size, Qt::GlobalColor colour);

} // namespace viewertest
