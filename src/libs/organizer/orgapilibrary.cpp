#include "organizer/orgapilibrary.h"

#include "platform/registry.h"
#include "platform/resolver.h"

#include <QFileInfo>

namespace organizer {

namespace {

constexpr std::array<const char*, std::size_t(OrgFunction::Count)> kFunctionNames{
    "OrgAPIInit",
    "OrgAPIFileOpen",
    "OrgAPISectionOpen",
    "OrgAPISectionClose",
    "OrgAPIFileClose",
    "OrgAPITerm",
    "OrgAPISectionRecordCount",
    "OrgAPIRecordOpen",
    "OrgAPIFieldGet",
    "OrgAPIFieldGetSize",
    "OrgAPIRecordClose",
    "OrgAPIRecordOpenByUniqID",
    "OrgAPIAppointmentInsert",
    "OrgAPIPlannerInsert",
    "OrgAPIAnniversaryInsert",
    "OrgAPITaskInsert",
    "OrgAPIAddressInsert",
    "OrgAPINotePadInsert",
    "OrgAPIFieldUpdate",
    "OrgAPIRecordDelete",
    "OrgAPIAlarmGetAlarmUniqID",
    "OrgAPIAlarmInsert",
    "OrgAPIFileRefreshAsk",
    "OrgAPIGetErrorCode",
    "OrgAPIGetRegInfo",
    "OrgAPIVersion",
    "OrgAPIEnumerateSections",
    "OrgAPISectionType",
    "OrgAPIFieldGetFieldCount",
    "OrgAPIFieldGetFieldType",
    "OrgAPISectionClass",
};

const QString kAppPathsKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"_qs;
const QString kLibraryName = u"orgapi32.dll"_qs;

} // namespace

const char* orgFunctionName(OrgFunction function)
{
    return kFunctionNames[std::size_t(function)];
}

std::optional<QString> organizerProgramFolder(const QString& program)
{
    const std::optional<QString> folder =
        platform::Registry::machine().string(kAppPathsKey + program, u"Path"_qs);
    if (!folder || folder->isEmpty())
        return std::nullopt;
    return folder;
}

QString organizerFolderOf(const QStringList& programs)
{
    for (const QString& program : programs) {
        if (const std::optional<QString> folder = organizerProgramFolder(program))
            return *folder;
    }
    return {};
}

platform::Result<COrgApiLibrary, std::int32_t> COrgApiLibrary::load(const QString& folder)
{
    if (folder.isEmpty())
        return std::int32_t(kLibraryNotFound);
    const QString path = platform::findLibrary(folder + u'/' + kLibraryName);
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return std::int32_t(kLibraryNotFound);
    auto library = platform::Library::load(path);
    if (!library)
        return std::int32_t(kLibraryInitFailed);
    return COrgApiLibrary(std::move(*library));
}

COrgApiLibrary::COrgApiLibrary(platform::Library library)
    : m_library(std::move(library))
{}

QString COrgApiLibrary::bind(std::initializer_list<OrgFunction> functions)
{
    for (const OrgFunction function : functions) {
        void* address = m_library.symbol(orgFunctionName(function));
        if (!address)
            return QString::fromLatin1(orgFunctionName(function));
        m_functions[std::size_t(function)] = address;
    }
    return {};
}

void COrgApiLibrary::bindOptional(OrgFunction function)
{
    m_functions[std::size_t(function)] = m_library.symbol(orgFunctionName(function));
}

} // namespace organizer
