#pragma once

#include "platform/library.h"

#include <optional>

namespace phone {

/// The phone-info library, Ketl, as every reader loads it. Its texts are null while it is not
/// loaded or lacks the entry point, and stay valid while it is loaded.
class KAVREL_EXPORT KetlLibrary
{
public:
    static constexpr int kLoaded = 0;
    static constexpr int kNotLoaded = -2;

    /// Lets go of what was loaded before, and loads the library of `folder`: with null, that of the
    /// suite's own folder; with an empty text, none.
    int load(const char16_t* folder);
    bool isLoaded() const { return m_library.has_value(); }

    const char16_t* GetUIManufacturer() const;
    const char16_t* GetUIProduct() const;
    const char16_t* GetKetl() const;
    const char16_t* GetFirstPhoneManufacturer() const;
    /// Null after the last.
    const char16_t* GetNextPhoneManufacturer() const;
    /// Counts by enumerating, so the caller starts afresh afterwards.
    int GetNumberOfPhoneManufacturers() const;
    std::optional<std::uint16_t> variant() const;

private:
    void* symbol(const char* name) const;
    const char16_t* text(const char* entryPoint) const;

    std::optional<platform::Library> m_library;
};

} // namespace phone
