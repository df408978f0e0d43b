#pragma once

#include "phone/info/ketllibrary.h"
#include "platform/export.h"

/// Tells for which manufacturer and product the suite is branded. Every text is null until the
/// phone-info library has been read, and stays valid while it is loaded.
class KAVREL_EXPORT CKetlInfoReader : private phone::KetlLibrary
{
public:
    CKetlInfoReader() = default;
    Q_DISABLE_COPY_MOVE(CKetlInfoReader)

    /// Frees what was loaded before and loads the library of the folder; with null, the one beside
    /// the suite's programs. 0, or -2 when that fails.
    int ReadKetlInfo(const char16_t* folder) { return load(folder); }

    using KetlLibrary::GetFirstPhoneManufacturer;
    using KetlLibrary::GetNextPhoneManufacturer;
    using KetlLibrary::GetNumberOfPhoneManufacturers;
    using KetlLibrary::GetUIManufacturer;
    using KetlLibrary::GetUIProduct;
};
