#pragma once

#include "syncmodel/results.h"
#include "syncmodel/vobject/object.h"
#include "syncmodel/vobject/ownedarray.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class IStream;
}

namespace syncmodel {

/// The hash of a text that the shadow stores: a fold over the UTF-16 units, 0x01234578 for an
/// empty text. Stored in every shadow, so its arithmetic never changes.
KAVREL_EXPORT std::uint32_t HashText(const QString& text);

/// One property line: name with its group, the raw parameter text and the decoded value. A
/// VALUE=BINARY2 value holds its raw bytes in the layout of `BuildBinaryValue`.
class KAVREL_EXPORT CvProperty : public CObject
{
public:
    CvProperty() { UpdateHash(); }
    explicit CvProperty(const QString& name);
    CvProperty(const QString& name, const QString& parameters);
    CvProperty(const QString& name, const QString& parameters, const QString& value);
    ~CvProperty() override;

    /// A copy of name, parameters, value and number; no link.
    std::unique_ptr<CvProperty> Clone() const;

    /// The synchronizer's word: the property's identifier, map instance or changed flag.
    std::int32_t GetNumber() const { return m_number; }
    void SetNumber(std::int32_t number) { m_number = number; }
    std::uint32_t GetHash() const { return m_hash; }
    /// HashText of the parameters plus HashText of the value.
    void UpdateHash();

    const QString& GetName() const { return m_name; }
    const QString& GetParameters() const { return m_parameters; }
    const QString& GetValue() const { return m_value; }
    QString& Name() { return m_name; }
    QString& Parameters() { return m_parameters; }
    QString& Value() { return m_value; }
    /// The setters refresh the hash.
    void SetName(const QString& name) { m_name = name; }
    void SetParameters(const QString& parameters);
    void SetValue(const QString& value);

    CObject* GetLink() const { return m_link.get(); }
    void SetLink(std::unique_ptr<CObject> link) { m_link = std::move(link); }

    /// The binary form (flags `VBF_UTF8`, `VBF_MBINT`). Load fails with E_FAIL for a count beyond
    /// what the stream holds or a multi-byte integer longer than five bytes.
    HRESULT Save(platform::IStream* stream, std::uint32_t options) const;
    HRESULT Load(platform::IStream* stream, std::uint32_t options);

private:
    std::int32_t m_number = 0;
    std::uint32_t m_hash = 0;
    QString m_name;
    QString m_parameters;
    QString m_value;
    std::unique_ptr<CObject> m_link;
};

/// The properties of one object, owned, in file order.
class KAVREL_EXPORT CvPropertyArray : public COwnedArray<CvProperty>
{
};

KAVREL_EXPORT HRESULT SavePropertyArray(const CvPropertyArray& array, platform::IStream* stream,
                                        std::uint32_t options);
/// Appends the stored properties.
KAVREL_EXPORT HRESULT LoadPropertyArray(CvPropertyArray& array, platform::IStream* stream,
                                        std::uint32_t options);

} // namespace syncmodel
