#pragma once

#include <QByteArray>

class QObject;

namespace palisade {

/// Connects a signal and a slot given by their signatures, once however often it is asked. False,
/// and no warning, when either object is null or lacks its half: a plug-in declares only what it
/// uses.
bool connectByName(const QObject* sender, const char* signal, const QObject* receiver,
                   const char* slot);

/// Likewise, to the slot named after the signal: `onPhoneSelected` for `phoneSelected`.
bool connectByName(const QObject* sender, const char* signal, const QObject* receiver);

} // namespace palisade
