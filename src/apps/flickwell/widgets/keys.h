/*
 * Treats the keypad's Enter and the main Return key alike.
 */
#pragma once

#include <QKeyEvent>

namespace flickwell {

inline bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
}

} // namespace flickwell
