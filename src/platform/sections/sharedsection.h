#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace platform {

/// Memory that the user's processes share by its name. "Local\" names a section of the user's
/// session, as a plain name does; "Global\" names one that the user's sessions share, which here
/// are one. Either lies in the user's runtime folder, readable and writable by the user alone. A
/// section lasts while some object holds it; the last one to go removes it.
class KAVREL_EXPORT SharedSection
{
public:
    /// The section of that name, made with `size` bytes of zeros when no object holds one. None
    /// when the runtime folder is unusable, or when the section held elsewhere is smaller.
    static std::unique_ptr<SharedSection> create(const QString& name, std::size_t size);

    /// The section of that name that another object holds, at least `size` bytes long. None when
    /// there is no such section; nothing is made then. With `size` 0 it is the whole section.
    static std::unique_ptr<SharedSection> open(const QString& name, std::size_t size);

    SharedSection(const SharedSection&) = delete;
    SharedSection& operator=(const SharedSection&) = delete;
    ~SharedSection();

    /// The whole section, which other processes change at any time.
    std::byte* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    /// Fills the section with zeros.
    void clear();

private:
    SharedSection(QString object, FileDescriptor file, std::byte* data, std::size_t size);

    QString m_object;
    FileDescriptor m_file;
    std::byte* m_data;
    std::size_t m_size;
};

} // namespace platform
