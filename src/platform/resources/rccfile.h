#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace platform::rcc {

/// True when the bytes are a whole binary resource file that Qt can read without going past
/// them: every tree node, name and data block lies inside, each node has one parent, which comes
/// before it, and nothing is compressed. Qt checks only the header itself.
bool isSound(QByteArrayView bytes);

struct File
{
    /// From the root: "PNG/100".
    QString path;
    /// Within the bytes given to files().
    QByteArrayView content;
};

/// Every file of bytes that isSound() takes, in the order of the tree.
std::vector<File> files(QByteArrayView bytes);

} // namespace platform::rcc
