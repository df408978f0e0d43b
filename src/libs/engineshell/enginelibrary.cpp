/*
 * Creates the library's shared state on the first call of `instance`; the base is built first, so
 * its environment control can expand the ProgID and class id templates.
 */
#include "engineshell/enginelibrary.h"

#include <clocale>

namespace engineshell {

CEngineLibrary& CEngineLibrary::instance()
{
    static CEngineLibrary library;
    return library;
}

CEngineLibrary::CEngineLibrary()
    : LibraryState(engineDescriptor().libraryName)
    , m_descriptor(engineDescriptor())
{
    std::setlocale(LC_ALL, "");
    m_progId = environment().ExpandProgID(m_descriptor.progIdTemplate);
    m_classId = environment().GetCLSID(m_descriptor.classIdTemplate);
}

} // namespace engineshell
