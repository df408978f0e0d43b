#pragma once

// The readers of the phone-info library. Corbane has one more, over the same KetlLibrary.

#include "phone/info/ketllibrary.h"

#include <string>

namespace phone {

/// The current reader. It starts with no library loaded.
class KAVREL_EXPORT CKetl2InfoReader : private KetlLibrary
{
public:
    CKetl2InfoReader() = default;
    Q_DISABLE_COPY_MOVE(CKetl2InfoReader)

    /// 0, or -2 when the folder (null: the suite's own) has no library that loads.
    int ReadKetl(const char16_t* folder) { return load(folder); }

    using KetlLibrary::GetFirstPhoneManufacturer;
    using KetlLibrary::GetKetl;
    using KetlLibrary::GetNextPhoneManufacturer;
    using KetlLibrary::GetNumberOfPhoneManufacturers;
    using KetlLibrary::GetUIManufacturer;
    /// 0 without a library.
    std::uint16_t Ketl_GetVariantID() const { return variant().value_or(0); }
};

/// An older reader, which loads when it is constructed and remembers its answer.
class KAVREL_EXPORT CKetlInfoReader
{
public:
    /// From the running program's folder, or else the suite's.
    CKetlInfoReader();
    explicit CKetlInfoReader(const char16_t* folder);
    virtual ~CKetlInfoReader() = default;
    Q_DISABLE_COPY_MOVE(CKetlInfoReader)

    /// Null without a library.
    const char16_t* GetKetl();

protected:
    const KetlLibrary& library() const { return m_library; }

private:
    KetlLibrary m_library;
    std::optional<std::u16string> m_description;
};

class KAVREL_EXPORT CKetlInfoReader2 : public CKetlInfoReader
{
public:
    static constexpr std::uint16_t kNoVariant = 0xFFFF;

    using CKetlInfoReader::CKetlInfoReader;

    std::uint16_t GetVariantID();

private:
    std::optional<std::uint16_t> m_variant;
};

} // namespace phone
