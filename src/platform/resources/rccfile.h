#pragma once

#include <QByteArrayView>

namespace platform::rcc {

/// True when the bytes are a whole binary resource file that Qt can read without going past
/// them: every tree node, name and data block lies inside, each node has one parent, which comes
/// before it, and nothing is compressed. Qt checks only the header itself.
bool isSound(QByteArrayView bytes);

} // namespace platform::rcc
