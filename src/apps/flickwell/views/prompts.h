#pragma once

// What the views ask and show in the same way.

#include "flickwell/views/viewhost.h"

namespace flickwell {

/// Asks whether the videos are to be deleted. Events run meanwhile, so it answers with those that
/// still exist; with none after a refusal.
QList<FileItem*> confirmDeletion(const QList<FileItem*>& records);

/// Asks, unless the user has had enough of that, whether a video may be fetched to be played.
bool confirmFetch(const QString& fileName);

void showPhoneMemoryFull();
void showProtectedFile(const QString& fileName);
/// Does nothing while the same message is open.
void showInterruption();

/// Runs a menu of the actions. Null is a separator.
void execActionMenu(std::initializer_list<QAction*> actions, QPoint globalPosition);

} // namespace flickwell
