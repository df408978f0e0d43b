#pragma once

// The library's open objects behind their 32-bit handles. A handle is an index into one table,
// so that every call finds its object in constant time; a closed handle's slot is used again.

#include "organizer/store/orgfile.h"

#include <QLockFile>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace orgapi32 {

struct SessionObject
{
};

struct FileObject
{
    organizer::OrgHandle session = 0;
    std::unique_ptr<orgstore::OrgFile> file;
    /// Held while the file is open, so that a second program cannot open it.
    std::unique_ptr<QLockFile> lock;
    /// The next section that `OrgAPISectionClass` lists.
    std::size_t listed = 0;
    bool changed = false;
};

struct SectionObject
{
    organizer::OrgHandle file = 0;
    orgstore::OrgSection* section = nullptr;
    /// The slot after the record that `OrgAPIRecordOpen` gave last.
    std::size_t cursor = 0;
};

struct RecordObject
{
    organizer::OrgHandle section = 0;
    std::size_t slot = 0;
    bool changed = false;
    /// The reminder that an alarm set on the open record made, and the one that it took the place
    /// of: both reach the journal with the record as it is closed.
    std::optional<organizer::OrgUniqueId> newReminder;
    std::optional<organizer::OrgUniqueId> oldReminder;
    /// The values that `OrgAPIFieldGet` handed out, kept until the record is closed.
    std::deque<QByteArray> handedOut;
};

using OpenObject =
    std::variant<std::monostate, SessionObject, FileObject, SectionObject, RecordObject>;

class HandleTable
{
public:
    organizer::OrgHandle add(OpenObject object);
    void remove(organizer::OrgHandle handle);

    /// The object of the handle when it is of that kind, else null.
    template<typename Object>
    Object* get(organizer::OrgHandle handle)
    {
        if (handle <= 0 || std::size_t(handle) > m_objects.size())
            return nullptr;
        return std::get_if<Object>(&m_objects[std::size_t(handle) - 1]);
    }

    template<typename Visit>
    void forEach(Visit visit)
    {
        for (std::size_t index = 0; index < m_objects.size(); ++index)
            visit(organizer::OrgHandle(index + 1), m_objects[index]);
    }

private:
    std::vector<OpenObject> m_objects;
    std::vector<organizer::OrgHandle> m_free;
};

} // namespace orgapi32
