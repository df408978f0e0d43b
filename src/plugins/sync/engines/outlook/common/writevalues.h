#pragma once

// What the conversions that write into Outlook share: the entry's properties by name, the
// values and removals they gather, and the stored values they start from.

#include "mapi/api/interfaces.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/vobject/entry.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <vector>

namespace mapi {
class CMapiHelper;
}

namespace outlook {

using mapi::HRESULT;
using mapi::ULONG;

/// A FILETIME of the date as it stands, and back.
mapi::FILETIME fileTimeOf(const syncmodel::CDateTime& date);
syncmodel::CDateTime dateOf(const mapi::FILETIME& time);
/// A compact ISO date-time text as ParseIsoDateTime reads it.
syncmodel::CDateTime parsedDate(const QString& text);

/// The entry's properties of these names with ordinal 1, the last of a name counting.
class Scanned
{
public:
    Scanned(const syncmodel::CEntry& entry, std::initializer_list<const char16_t*> names);
    const syncmodel::CvProperty* get(const QString& name) const { return m_found.value(name); }
    bool has(const QString& name) const { return m_found.contains(name); }
    QString value(const QString& name) const;
    void alias(const QString& name, const QString& from) { m_found.insert(name, get(from)); }

private:
    QHash<QString, const syncmodel::CvProperty*> m_found;
};

/// What a write gathers: values to set, tags to remove; the last word on a tag holds. Tags not
/// resolved are passed over.
class ValueList
{
public:
    explicit ValueList(mapi::CMapiHelper& helper)
        : m_helper(helper)
    {}

    bool setLong(ULONG tag, std::int32_t value);
    bool setBoolean(ULONG tag, bool value);
    bool setDouble(ULONG tag, double value);
    bool setTime(ULONG tag, const syncmodel::CDateTime& date);
    bool setText(ULONG tag, const QString& text);
    bool setTexts(ULONG tag, const QStringList& texts);
    bool setBinary(ULONG tag, const QByteArray& bytes);
    bool setLongs(ULONG tag, const std::vector<std::int32_t>& values);
    void remove(ULONG tag);
    mapi::SPropValue* find(ULONG tag);
    /// A reminder whose alarm is already due is written switched off: the flag `reminderSet`
    /// gathered so far becomes false.
    void switchOffIfPast(ULONG reminderSet, const syncmodel::CDateTime& alarm);
    /// Removals (stored items only), then the values, texts the store refuses through streams.
    /// `marked` becomes true when anything was written.
    HRESULT apply(mapi::IMessage* message, bool isNew, bool& marked);

private:
    template<typename Fill>
    bool add(ULONG tag, Fill fill);

    mapi::CMapiHelper& m_helper;
    std::vector<mapi::SPropValue> m_values;
    std::vector<ULONG> m_removed;
};

/// Values of an item; empty when they cannot be read. A partial answer counts as read, unless a
/// value is answered as corrupt.
class ItemValues
{
public:
    ItemValues(mapi::CMapiHelper& helper, mapi::IMAPIProp* item, const std::vector<ULONG>& tags);
    ~ItemValues();
    ItemValues(const ItemValues&) = delete;
    ItemValues& operator=(const ItemValues&) = delete;

    bool isRead() const { return m_values != nullptr; }
    /// A failure of the read as it came, E_FAIL when a value is missing, otherwise S_OK.
    HRESULT result() const;
    const mapi::SPropValue* at(std::size_t index) const { return &m_values[index]; }
    /// The value at the index as a flag or a number; false or 0 when it has none.
    bool boolean(std::size_t index) const;
    std::int32_t number(std::size_t index) const;

private:
    bool holdsDamagedValue() const;

    mapi::CMapiHelper& m_helper;
    HRESULT m_read = mapi::S_OK;
    ULONG m_count = 0;
    mapi::SPropValue* m_values = nullptr;
};

} // namespace outlook
