#pragma once

#include "platform/component.h"

#include <QString>

namespace platform {

/// A new object of a class, or null. The class's library is the default value of the key
/// "Software\Classes\CLSID\{id}\InprocServer32", the user's before the machine's; it stays loaded.
KAVREL_EXPORT ComponentPtr<IComponent> createComponent(const Guid& classId);

/// Likewise by ProgID: the class is the default value of "Software\Classes\<ProgID>\CLSID".
KAVREL_EXPORT ComponentPtr<IComponent> createComponent(const QString& progId);

} // namespace platform
