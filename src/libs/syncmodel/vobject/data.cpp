/*
 * Holds an ordered property list and keeps a hash over it in step with each change. Appending
 * extends the hash by one step, whereas inserting and sorting shift positions and so recompute it
 * from the start. Code that changes the list through Properties() has to call UpdateHash
 * afterwards. Save and Load carry type, hash and properties in that order.
 */
#include "syncmodel/vobject/data.h"

#include "syncmodel/setup/setupstream.h"

namespace syncmodel {

CvData::CvData(std::int32_t type)
    : m_type(type)
{}

CvData::~CvData() = default;

CvProperty* CvData::Find(const QString& name, int from) const
{
    for (int i = std::max(from, 0); i < m_properties.GetSize(); ++i) {
        if (m_properties.GetAt(i)->GetName() == name)
            return m_properties.GetAt(i);
    }
    return nullptr;
}

void CvData::AddProperty(std::unique_ptr<CvProperty> property)
{
    // The hash is read first because the move below gives the property away.
    const std::uint32_t propertyHash = property->GetHash();
    const int index = m_properties.Add(std::move(property));
    m_hash = ExtendDataHash(m_hash, index, propertyHash);
}

HRESULT CvData::InsertBefore(const CvProperty* existing, std::unique_ptr<CvProperty> property)
{
    const int index = m_properties.IndexOf(existing);
    // The property is owned by the parameter, so returning here destroys it.
    if (index < 0)
        return E_FAIL;
    m_properties.InsertAt(index, std::move(property));
    UpdateHash();
    return S_OK;
}

HRESULT CvData::InsertAfter(const CvProperty* existing, std::unique_ptr<CvProperty> property)
{
    const int index = m_properties.IndexOf(existing);
    if (index < 0)
        return E_FAIL;
    m_properties.InsertAt(index + 1, std::move(property));
    UpdateHash();
    return S_OK;
}

int CvData::SortByName()
{
    // Insertion sort, stable: each property goes in front of the first earlier one whose name is
    // greater.
    for (int i = 1; i < m_properties.GetSize(); ++i) {
        const QString& name = m_properties.GetAt(i)->GetName();
        int target = 0;
        while (target < i && !(name < m_properties.GetAt(target)->GetName()))
            ++target;
        // TakeAt runs before InsertAt, and since target is below i, taking the property out leaves
        // target valid. With SUMMARY, DTEND, DTSTART, DTEND moves to 0, then DTSTART to 1.
        if (target < i)
            m_properties.InsertAt(target, m_properties.TakeAt(i));
    }
    UpdateHash();
    return S_OK;
}

void CvData::UpdateHash()
{
    // Starts from 1, the same value as a new object's, so an emptied list hashes like a new one.
    m_hash = 1;
    for (int i = 0; i < m_properties.GetSize(); ++i)
        m_hash = ExtendDataHash(m_hash, i, m_properties.GetAt(i)->GetHash());
}

HRESULT CvData::Save(platform::IStream* stream, std::uint32_t options) const
{
    FirstFailure result;
    result += writeAll(stream, &m_type, sizeof m_type);
    result += writeAll(stream, &m_hash, sizeof m_hash);
    result += SavePropertyArray(m_properties, stream, options);
    return result.result;
}

HRESULT CvData::Load(platform::IStream* stream, std::uint32_t options)
{
    // The hash is taken from the stream, not computed from the loaded properties. A stream that
    // ends between the two fields leaves the type already replaced.
    if (readExact(stream, &m_type, sizeof m_type) != S_OK
        || readExact(stream, &m_hash, sizeof m_hash) != S_OK)
        return E_FAIL;
    return LoadPropertyArray(m_properties, stream, options);
}

} // namespace syncmodel
