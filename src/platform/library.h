#pragma once

#include "platform/export.h"
#include "platform/result.h"

#include <QString>

#include <memory>

namespace platform {

/// A library loaded at run time, whose symbols stay its own. It is unloaded with the last copy.
class KAVREL_EXPORT Library
{
public:
    /// Takes any name that findLibrary() does. The error is the loader's text.
    static Result<Library, QString> load(const QString& name);

    /// Null when the library has no such entry point.
    void* symbol(const char* name) const;

    template<typename Function>
    Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(symbol(name));
    }

private:
    explicit Library(void* handle);

    std::shared_ptr<void> m_handle;
};

} // namespace platform
