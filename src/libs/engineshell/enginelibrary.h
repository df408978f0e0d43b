#pragma once

// The objects that every engine object of one library shares, made when the library is first
// used and kept until it is unloaded: the library state of every sync library (environment
// control, debug timer, cancel-query clock, language resources, count of live objects), the
// engine's descriptor and its expanded ProgID and class id. Each engine library links its own
// copy of the shell, and so has its own.

#include "engineshell/enginedescriptor.h"

#include "syncmodel/environment/librarystate.h"

#include "platform/guid.h"

#include <QString>

namespace engineshell {

class CEngineLibrary : public syncmodel::LibraryState
{
public:
    static CEngineLibrary& instance();

    const EngineDescriptor& descriptor() const { return m_descriptor; }
    /// The ProgID with company and product filled in, ".." made "." and leading dots removed.
    const QString& progId() const { return m_progId; }
    /// The class id with the variant filled in.
    const platform::Guid& classId() const { return m_classId; }

private:
    CEngineLibrary();

    const EngineDescriptor& m_descriptor;
    QString m_progId;
    platform::Guid m_classId;
};

} // namespace engineshell
