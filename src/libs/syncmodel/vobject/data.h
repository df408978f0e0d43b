#pragma once

#include "syncmodel/results.h"
#include "syncmodel/vobject/object.h"
#include "syncmodel/vobject/property.h"

#include "platform/export.h"

#include <cstdint>
#include <memory>

namespace platform {
class IStream;
}

namespace syncmodel {

/// The property list of one object with its object type code and the hash over its properties'
/// hashes (1 for an empty list). The hash is kept by every change made through this class.
class KAVREL_EXPORT CvData : public CObject
{
public:
    explicit CvData(std::int32_t type = 0);
    ~CvData() override;

    std::int32_t GetType() const { return m_type; }
    void SetType(std::int32_t type) { m_type = type; }
    std::uint32_t GetHash() const { return m_hash; }

    CvPropertyArray& Properties() { return m_properties; }
    const CvPropertyArray& Properties() const { return m_properties; }
    int GetCount() const { return m_properties.GetSize(); }
    CvProperty* GetAt(int index) const { return m_properties.GetAt(index); }
    /// The first property of that name (case-sensitive) at or after `from`, or null.
    CvProperty* Find(const QString& name, int from = 0) const;

    /// Appends and extends the hash by one step.
    void AddProperty(std::unique_ptr<CvProperty> property);
    /// 0, or E_FAIL (and the property deleted) when `existing` is not in the list.
    HRESULT InsertBefore(const CvProperty* existing, std::unique_ptr<CvProperty> property);
    HRESULT InsertAfter(const CvProperty* existing, std::unique_ptr<CvProperty> property);
    /// A stable sort by name in code-unit order; answers 0.
    int SortByName();
    void UpdateHash();

    HRESULT Save(platform::IStream* stream, std::uint32_t options) const;
    /// Appends the stored properties to the list.
    HRESULT Load(platform::IStream* stream, std::uint32_t options);

private:
    std::int32_t m_type = 0;
    std::uint32_t m_hash = 1;
    CvPropertyArray m_properties;
};

/// One step of the data hash: the fold over the property hashes in list order.
KAVREL_EXPORT std::uint32_t ExtendDataHash(std::uint32_t hash, int index,
                                           std::uint32_t propertyHash);

} // namespace syncmodel
