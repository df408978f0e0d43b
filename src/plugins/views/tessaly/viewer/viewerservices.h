#pragma once

#include <QtGlobal>

/// The contact view's service that imports business cards: "Save business card to Contacts".
inline constexpr qint32 kSaveBusinessCardService = 1202;
