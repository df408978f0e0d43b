#include "phone/info/ketllibrary.h"

#include "phone/api/conversions.h"
#include "phone/api/ketl.h"
#include "platform/resolver.h"

#include <QDir>

namespace phone {

int KetlLibrary::load(const char16_t* folder)
{
    m_library.reset();
    const QString path = folder ? fromWide(folder) : platform::suiteFolder();
    if (path.isEmpty())
        return kNotLoaded;
    const auto library =
        platform::Library::load(QDir(path).absoluteFilePath(QLatin1String(ketl::kLibrary)));
    if (!library)
        return kNotLoaded;
    m_library = *library;
    return kLoaded;
}

const char16_t* KetlLibrary::GetUIManufacturer() const
{
    return text("GetUIManufacturer");
}

const char16_t* KetlLibrary::GetUIProduct() const
{
    return text("GetUIProduct");
}

const char16_t* KetlLibrary::GetKetl() const
{
    return text("GetKetl");
}

const char16_t* KetlLibrary::GetFirstPhoneManufacturer() const
{
    return text("GetFirstPhoneManufacturer");
}

const char16_t* KetlLibrary::GetNextPhoneManufacturer() const
{
    return text("GetNextPhoneManufacturer");
}

int KetlLibrary::GetNumberOfPhoneManufacturers() const
{
    if (!symbol("GetNextPhoneManufacturer"))
        return 0;
    int count = 0;
    for (auto* name = GetFirstPhoneManufacturer(); name; name = GetNextPhoneManufacturer())
        ++count;
    return count;
}

std::optional<std::uint16_t> KetlLibrary::variant() const
{
    auto* function = reinterpret_cast<ketl::VariantFunction*>(symbol("Ketl_GetVariantID"));
    return function ? std::optional(function()) : std::nullopt;
}

void* KetlLibrary::symbol(const char* name) const
{
    return m_library ? m_library->symbol(name) : nullptr;
}

const char16_t* KetlLibrary::text(const char* entryPoint) const
{
    auto* function = reinterpret_cast<ketl::TextFunction*>(symbol(entryPoint));
    return function ? function() : nullptr;
}

} // namespace phone
