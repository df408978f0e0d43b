#pragma once

// The main window's notices and questions, with the settings that remember their answers. Each
// runs an event loop, during which records may go.

#include "flickwell/core/tasks/taskstate.h"

#include <QStringList>

#include <optional>

namespace flickwell {
class PhoneDispatcher;
}

namespace flickwell::notices {

/// Before a transfer: that videos are made to fit the phone, or that there is none to fit.
void showPhoneNotice(bool phoneListed);
void showAlreadyTransferring(int count);
void showMemoryFull();
/// Until the phone comes back.
void showConnectionLost(const PhoneDispatcher& phones, const QString& serial);
void showPhoneNotConnected();

bool askToOverwrite();
bool askToRecoverScanResults();
bool askToFetchNewVideos();
/// Whether dropped videos go to the phone as well. None when a setting says to do nothing.
std::optional<TaskKind> decideCollectionToPhone(const QStringList& fileNames);

} // namespace flickwell::notices
