#pragma once

// Finding and loading the Organizer programming library, and binding its entry points by name.
// The library is found in the folder that an Organizer program's "App Paths" key names and is
// loaded by its full path; the process's search path is left alone.

#include "organizer/orgapi.h"

#include "platform/library.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace organizer {

enum class OrgFunction {
    Init,
    FileOpen,
    SectionOpen,
    SectionClose,
    FileClose,
    Term,
    SectionRecordCount,
    RecordOpen,
    FieldGet,
    FieldGetSize,
    RecordClose,
    RecordOpenByUniqID,
    AppointmentInsert,
    PlannerInsert,
    AnniversaryInsert,
    TaskInsert,
    AddressInsert,
    NotePadInsert,
    FieldUpdate,
    RecordDelete,
    AlarmGetAlarmUniqID,
    AlarmInsert,
    FileRefreshAsk,
    GetErrorCode,
    GetRegInfo,
    Version,
    EnumerateSections,
    SectionType,
    FieldGetFieldCount,
    FieldGetFieldType,
    SectionClass,
    Count
};

/// The exported name of each entry point ("OrgAPIInit").
const char* orgFunctionName(OrgFunction function);

template<OrgFunction>
struct OrgSignature;
template<>
struct OrgSignature<OrgFunction::Init>
{
    using type = OrgAPIInitFunction;
};
template<>
struct OrgSignature<OrgFunction::FileOpen>
{
    using type = OrgAPIFileOpenFunction;
};
template<>
struct OrgSignature<OrgFunction::SectionOpen>
{
    using type = OrgAPISectionOpenFunction;
};
template<>
struct OrgSignature<OrgFunction::SectionClose>
{
    using type = OrgAPISectionCloseFunction;
};
template<>
struct OrgSignature<OrgFunction::FileClose>
{
    using type = OrgAPIFileCloseFunction;
};
template<>
struct OrgSignature<OrgFunction::Term>
{
    using type = OrgAPITermFunction;
};
template<>
struct OrgSignature<OrgFunction::SectionRecordCount>
{
    using type = OrgAPISectionRecordCountFunction;
};
template<>
struct OrgSignature<OrgFunction::RecordOpen>
{
    using type = OrgAPIRecordOpenFunction;
};
template<>
struct OrgSignature<OrgFunction::FieldGet>
{
    using type = OrgAPIFieldGetFunction;
};
template<>
struct OrgSignature<OrgFunction::FieldGetSize>
{
    using type = OrgAPIFieldGetSizeFunction;
};
template<>
struct OrgSignature<OrgFunction::RecordClose>
{
    using type = OrgAPIRecordCloseFunction;
};
template<>
struct OrgSignature<OrgFunction::RecordOpenByUniqID>
{
    using type = OrgAPIRecordOpenByUniqIDFunction;
};
template<>
struct OrgSignature<OrgFunction::AppointmentInsert>
{
    using type = OrgAPIInsertFunction;
};
template<>
struct OrgSignature<OrgFunction::PlannerInsert>
{
    using type = OrgAPIInsertFunction;
};
template<>
struct OrgSignature<OrgFunction::AnniversaryInsert>
{
    using type = OrgAPIInsertFunction;
};
template<>
struct OrgSignature<OrgFunction::TaskInsert>
{
    using type = OrgAPIInsertFunction;
};
template<>
struct OrgSignature<OrgFunction::AddressInsert>
{
    using type = OrgAPIInsertFunction;
};
template<>
struct OrgSignature<OrgFunction::NotePadInsert>
{
    using type = OrgAPIInsertFunction;
};
template<>
struct OrgSignature<OrgFunction::FieldUpdate>
{
    using type = OrgAPIFieldUpdateFunction;
};
template<>
struct OrgSignature<OrgFunction::RecordDelete>
{
    using type = OrgAPIRecordDeleteFunction;
};
template<>
struct OrgSignature<OrgFunction::AlarmGetAlarmUniqID>
{
    using type = OrgAPIAlarmGetAlarmUniqIDFunction;
};
template<>
struct OrgSignature<OrgFunction::AlarmInsert>
{
    using type = OrgAPIAlarmInsertFunction;
};
template<>
struct OrgSignature<OrgFunction::FileRefreshAsk>
{
    using type = OrgAPIFileRefreshAskFunction;
};
template<>
struct OrgSignature<OrgFunction::GetErrorCode>
{
    using type = OrgAPIGetErrorCodeFunction;
};
template<>
struct OrgSignature<OrgFunction::GetRegInfo>
{
    using type = OrgAPIGetRegInfoFunction;
};
template<>
struct OrgSignature<OrgFunction::Version>
{
    using type = OrgAPIVersionFunction;
};
template<>
struct OrgSignature<OrgFunction::EnumerateSections>
{
    using type = OrgAPIEnumerateSectionsFunction;
};
template<>
struct OrgSignature<OrgFunction::SectionType>
{
    using type = OrgAPISectionTypeFunction;
};
template<>
struct OrgSignature<OrgFunction::FieldGetFieldCount>
{
    using type = OrgAPIFieldGetFieldCountFunction;
};
template<>
struct OrgSignature<OrgFunction::FieldGetFieldType>
{
    using type = OrgAPIFieldGetFieldTypeFunction;
};
template<>
struct OrgSignature<OrgFunction::SectionClass>
{
    using type = OrgAPISectionClassFunction;
};

/// Why the library did not load, as the platform's load errors number it.
enum OrgLoadError : std::int32_t {
    kLibraryNotFound = 126,
    kLibraryInitFailed = 1114,
};

/// The "Path" value of a program's "App Paths" key ("org5.exe") under the local machine, or
/// nothing when the key or the value is missing or empty.
std::optional<QString> organizerProgramFolder(const QString& program);

/// The library file of a folder: the first of the programs' folders that has a "Path".
QString organizerFolderOf(const QStringList& programs);

/// One loaded Organizer library and the entry points bound from it.
class COrgApiLibrary
{
public:
    /// Loads "orgapi32.dll" from the folder; the error is an `OrgLoadError`.
    static platform::Result<COrgApiLibrary, std::int32_t> load(const QString& folder);

    /// Binds the entry points in the order given: empty when all are there, else the name of the
    /// first one that is missing (the others stay unbound).
    QString bind(std::initializer_list<OrgFunction> functions);
    /// Binds one entry point that may be missing.
    void bindOptional(OrgFunction function);

    template<OrgFunction F>
    typename OrgSignature<F>::type* get() const
    {
        return reinterpret_cast<typename OrgSignature<F>::type*>(m_functions[std::size_t(F)]);
    }
    bool has(OrgFunction function) const { return m_functions[std::size_t(function)] != nullptr; }
    /// Forgets every bound entry point.
    void unbind() { m_functions.fill(nullptr); }

private:
    explicit COrgApiLibrary(platform::Library library);

    platform::Library m_library;
    std::array<void*, std::size_t(OrgFunction::Count)> m_functions{};
};

} // namespace organizer
