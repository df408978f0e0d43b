#include "writevalues.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/parameters.h"

namespace outlook {

namespace {

using namespace mapi;

constexpr std::int64_t kUnixEpochTicks = 116444736000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;

} // namespace

FILETIME fileTimeOf(const syncmodel::CDateTime& date)
{
    const std::uint64_t ticks =
        std::uint64_t(kUnixEpochTicks + date.ToUnixSeconds() * kTicksPerSecond);
    return {std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
}

syncmodel::CDateTime dateOf(const FILETIME& time)
{
    const std::int64_t ticks =
        std::int64_t((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return syncmodel::CDateTime::FromUnixSeconds((ticks - kUnixEpochTicks) / kTicksPerSecond);
}

syncmodel::CDateTime parsedDate(const QString& text)
{
    syncmodel::CDateTime date;
    syncmodel::ParseIsoDateTime(&text, date);
    return date;
}

Scanned::Scanned(const syncmodel::CEntry& entry, std::initializer_list<const char16_t*> names)
{
    QStringList wanted;
    for (const char16_t* name : names)
        wanted << QString::fromUtf16(name);
    for (int index = 0; index < entry.GetData()->GetCount(); ++index) {
        const syncmodel::CvProperty* property = entry.GetData()->GetAt(index);
        if (wanted.contains(property->GetName()) && syncmodel::GetPositionIndex(*property) == 1)
            m_found.insert(property->GetName(), property);
    }
}

QString Scanned::value(const QString& name) const
{
    const syncmodel::CvProperty* property = get(name);
    return property ? property->GetValue() : QString();
}

template<typename Fill>
bool ValueList::add(ULONG tag, Fill fill)
{
    if (PROP_TYPE(tag) == PT_NULL)
        return false;
    SPropValue value{};
    if (fill(value) != S_OK)
        return false;
    // A later value of a tag replaces an earlier value or removal.
    std::erase(m_removed, tag);
    if (SPropValue* earlier = find(tag))
        *earlier = value;
    else
        m_values.push_back(value);
    return true;
}

bool ValueList::setLong(ULONG tag, std::int32_t value)
{
    return add(tag, [&](SPropValue& out) { return m_helper.SetLongValue(&out, tag, value); });
}

bool ValueList::setBoolean(ULONG tag, bool value)
{
    return add(tag, [&](SPropValue& out) { return m_helper.SetBooleanValue(&out, tag, value); });
}

bool ValueList::setDouble(ULONG tag, double value)
{
    return add(tag, [&](SPropValue& out) { return m_helper.SetDoubleValue(&out, tag, value); });
}

bool ValueList::setTime(ULONG tag, const syncmodel::CDateTime& date)
{
    return add(tag, [&](SPropValue& out) {
        return m_helper.SetSysTimeValue(&out, tag, fileTimeOf(date));
    });
}

bool ValueList::setText(ULONG tag, const QString& text)
{
    return add(tag, [&](SPropValue& out) { return m_helper.SetStringValue(&out, tag, text); });
}

bool ValueList::setTexts(ULONG tag, const QStringList& texts)
{
    return add(tag,
               [&](SPropValue& out) { return m_helper.SetMultiStringValue(&out, tag, texts); });
}

bool ValueList::setBinary(ULONG tag, const QByteArray& bytes)
{
    return add(tag, [&](SPropValue& out) {
        return m_helper.SetBinaryValue(&out, tag, syncmodel::CByteStream(bytes));
    });
}

bool ValueList::setLongs(ULONG tag, const std::vector<std::int32_t>& values)
{
    return add(tag, [&](SPropValue& out) { return m_helper.SetMultiLongValue(&out, tag, values); });
}

void ValueList::remove(ULONG tag)
{
    if (PROP_TYPE(tag) == PT_NULL)
        return;
    // A later removal of a tag replaces an earlier value.
    std::erase_if(m_values, [tag](const SPropValue& value) { return value.ulPropTag == tag; });
    if (std::find(m_removed.begin(), m_removed.end(), tag) == m_removed.end())
        m_removed.push_back(tag);
}

SPropValue* ValueList::find(ULONG tag)
{
    for (SPropValue& value : m_values) {
        if (value.ulPropTag == tag)
            return &value;
    }
    return nullptr;
}

void ValueList::switchOffIfPast(ULONG reminderSet, const syncmodel::CDateTime& alarm)
{
    syncmodel::CDateTime now;
    syncmodel::GetCurrentDateTime(now, false);
    if (alarm < now) {
        if (SPropValue* value = find(reminderSet))
            value->Value.b = 0;
    }
}

HRESULT ValueList::apply(IMessage* message, bool isNew, bool& marked)
{
    HRESULT result = S_OK;
    if (!isNew && !m_removed.empty()) {
        std::vector<ULONG> array{ULONG(m_removed.size())};
        array.insert(array.end(), m_removed.begin(), m_removed.end());
        result = m_helper.DeleteEntryProperties(
            message, reinterpret_cast<const SPropTagArray*>(array.data()), nullptr);
        marked |= result >= 0;
    }
    if (m_values.empty())
        return result;
    SPropProblemArray* problems = nullptr;
    result =
        m_helper.SetEntryProperties(message, m_values.data(), ULONG(m_values.size()), &problems);
    marked |= result >= 0;
    for (ULONG index = 0; problems && index < problems->cProblem; ++index) {
        const SPropValue& value = m_values[problems->aProblem[index].ulIndex];
        if (PROP_TYPE(value.ulPropTag) == PT_UNICODE)
            result =
                m_helper.WriteStreamProperty(message, value.ulPropTag, value.Value.lpszW, nullptr);
        else if (PROP_TYPE(value.ulPropTag) == PT_STRING8)
            result =
                m_helper.WriteStreamProperty(message, value.ulPropTag, nullptr, value.Value.lpszA);
    }
    m_helper.FreeBuffer(problems);
    return result;
}

ItemValues::ItemValues(CMapiHelper& helper, IMAPIProp* item, const std::vector<ULONG>& tags)
    : m_helper(helper)
{
    std::vector<ULONG> list{ULONG(tags.size())};
    list.insert(list.end(), tags.begin(), tags.end());
    m_read = helper.GetEntryProperties(item, reinterpret_cast<const SPropTagArray*>(list.data()),
                                       m_count, m_values);
    if (m_read >= 0 && m_count == tags.size() && holdsDamagedValue())
        m_read = MAPI_E_CORRUPT_DATA;
    if (m_read < 0 || m_count != tags.size()) {
        helper.FreeBuffer(m_values);
        m_values = nullptr;
    }
}

/// A value that the store answers as corrupt is not one the item lacks: read as missing, it
/// would empty that field on the other side.
bool ItemValues::holdsDamagedValue() const
{
    for (ULONG index = 0; index < m_count; ++index) {
        if (PROP_TYPE(m_values[index].ulPropTag) == PT_ERROR
            && m_values[index].Value.err == MAPI_E_CORRUPT_DATA)
            return true;
    }
    return false;
}

ItemValues::~ItemValues()
{
    m_helper.FreeBuffer(m_values);
}

HRESULT ItemValues::result() const
{
    if (m_read < 0)
        return m_read;
    return isRead() ? S_OK : E_FAIL;
}

bool ItemValues::boolean(std::size_t index) const
{
    bool flag = false;
    m_helper.GetBooleanValue(at(index), flag);
    return flag;
}

std::int32_t ItemValues::number(std::size_t index) const
{
    std::int32_t value = 0;
    m_helper.GetLongValue(at(index), value);
    return value;
}

} // namespace outlook
