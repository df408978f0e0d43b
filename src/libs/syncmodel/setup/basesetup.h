#pragma once

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>

namespace platform {
class IComponent;
class IStream;
} // namespace platform

namespace syncmodel {

/// The base of every settings record of the sync family. A record travels between programs only
/// as the bytes of a stream, from position 0: either its whole block (saved while modified) or a
/// sequence of the primitive items below (saved on every call).
///
/// Stored counts are checked against the bytes the stream still holds: a load that meets a
/// larger one stops there with E_FAIL, keeping what it read and the defaults for the rest.
class KAVREL_EXPORT CBaseSetup
{
public:
    explicit CBaseSetup(const QString& tag = {}, CBaseSetup* parent = nullptr);
    virtual ~CBaseSetup();

    CBaseSetup(const CBaseSetup&) = delete;
    CBaseSetup& operator=(const CBaseSetup&) = delete;

    /// Every setting back to its default; the modified flag stays. Answers 0.
    virtual int Reset() = 0;
    virtual HRESULT Load(platform::IComponent* source) = 0;
    virtual HRESULT Save(platform::IComponent* target) = 0;
    /// A readable description into `text`; without `all` a record may list only what changed.
    /// Does nothing without a text.
    virtual int Dump(QString* text, bool all) = 0;

    /// The tag, or "UNKNOWNSETUP" when it is empty.
    QString GetTag() const;
    CBaseSetup* GetParent() const { return m_parent; }
    void SetParent(CBaseSetup* parent) { m_parent = parent; }

    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    void ClearModified() { m_modified = false; }
    bool TestAndClearModified();

    /// S_FALSE without asking the stream while unmodified; else the write's result, clearing the
    /// flag when it succeeded. Bytes beyond `size` stay.
    HRESULT SaveBlock(const void* block, int size, platform::IComponent* target);
    /// Resets, then reads up to `size` bytes; bytes the stream lacks keep their defaults.
    HRESULT LoadBlock(void* block, int size, platform::IComponent* source);

    static HRESULT WriteShort(platform::IStream* stream, const std::int16_t* value);
    static HRESULT ReadShort(platform::IStream* stream, std::int16_t* value);
    /// Reads a 16-bit item and stores it widened with its sign (0 when the read fails).
    static HRESULT ReadShortAsLong(std::int32_t* value, platform::IStream* stream);
    static HRESULT WriteLong(platform::IStream* stream, const std::int32_t* value);
    static HRESULT ReadLong(platform::IStream* stream, std::int32_t* value);
    /// A 32-bit count of UTF-16 units, then the units.
    static HRESULT WriteText(platform::IStream* stream, const QString& text);
    /// A count of 0 or less leaves the text as it was.
    static HRESULT ReadText(platform::IStream* stream, QString& text);
    /// A 32-bit count of bytes, then the bytes.
    static HRESULT WriteBytes(platform::IStream* stream, const CByteStream& bytes);
    static HRESULT ReadBytes(platform::IStream* stream, CByteStream& bytes);

private:
    bool m_modified = false;
    CBaseSetup* m_parent = nullptr;
    QString m_tag;
};

/// The stream behind `source`, sought to position 0, with a reference held; null when there is
/// none.
KAVREL_EXPORT platform::IStream* OpenSetupStream(platform::IComponent* source);
/// Releases the reference and clears the pointer; E_NOINTERFACE without one.
KAVREL_EXPORT HRESULT ReleaseSetupStream(platform::IStream** stream);

/// Setup records that belong together. It owns what it holds; a slot may be empty.
class KAVREL_EXPORT CBaseSetupArray
{
public:
    CBaseSetupArray() = default;
    ~CBaseSetupArray() { DeleteAll(); }

    CBaseSetupArray(const CBaseSetupArray&) = delete;
    CBaseSetupArray& operator=(const CBaseSetupArray&) = delete;

    /// Takes the record; answers its index.
    int Add(std::unique_ptr<CBaseSetup> record);
    /// Takes the record as the first of the array; the others move up by one.
    void Prepend(std::unique_ptr<CBaseSetup> record);
    int GetSize() const { return int(m_records.size()); }
    /// The record at the index, or null for an empty slot or an index outside the array.
    CBaseSetup* GetAt(int index) const;
    template<typename Record>
    Record* GetAt(int index) const
    {
        return dynamic_cast<Record*>(GetAt(index));
    }
    void DeleteAll() { m_records.clear(); }
    /// Puts the record in the place of the one at the index, which is deleted; false, dropping
    /// the record, for an index outside the array.
    bool Replace(int index, std::unique_ptr<CBaseSetup> record);

private:
    std::deque<std::unique_ptr<CBaseSetup>> m_records;
};

} // namespace syncmodel
