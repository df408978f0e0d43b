#pragma once

#include "platform/componentfactory.h"

#include <mutex>

namespace mediagraph {

/// The process's one object of a class, made on first use and kept for good. Null while the class
/// is not installed.
template<typename Interface>
Interface* sharedComponent(const platform::Guid& classId)
{
    static std::mutex mutex;
    static Interface* object = nullptr;

    const std::lock_guard lock(mutex);
    if (!object) {
        if (const auto created = platform::createComponent(classId).as<Interface>()) {
            object = created.get();
            object->addRef();
        }
    }
    return object;
}

} // namespace mediagraph
