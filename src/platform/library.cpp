/*
 * Loads shared libraries with dlopen() and looks up their symbols.
 */
#include "platform/library.h"

#include "platform/resolver.h"

#include <QFile>

#include <dlfcn.h>

namespace platform {

// The handle must not be null: a shared_ptr given a deleter calls it even for a null pointer.
Library::Library(void* handle)
    : m_handle(handle, ::dlclose)
{}

Result<Library, QString> Library::load(const QString& name)
{
    const QString path = findLibrary(name);
    if (path.isEmpty())
        return QStringLiteral("%1: no such library").arg(name);

    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return QString::fromLocal8Bit(::dlerror());
    return Library(handle);
}

void* Library::symbol(const char* name) const
{
    return ::dlsym(m_handle.get(), name);
}

} // namespace platform
