#include "phone/info/ketlreaders.h"

#include "phone/api/conversions.h"

#include <QFileInfo>

namespace phone {

CKetlInfoReader::CKetlInfoReader()
{
    // Readers are made before there is an application object to ask.
    const QString programFolder = QFileInfo(u"/proc/self/exe"_qs).canonicalPath();
    if (m_library.load(wide(programFolder)) != KetlLibrary::kLoaded)
        m_library.load(nullptr);
}

CKetlInfoReader::CKetlInfoReader(const char16_t* folder)
{
    m_library.load(folder);
}

const char16_t* CKetlInfoReader::GetKetl()
{
    if (!m_description) {
        const char16_t* text = m_library.GetKetl();
        if (!text)
            return nullptr;
        m_description = text;
    }
    return m_description->c_str();
}

std::uint16_t CKetlInfoReader2::GetVariantID()
{
    if (!m_variant)
        m_variant = library().variant();
    return m_variant.value_or(kNoVariant);
}

} // namespace phone
