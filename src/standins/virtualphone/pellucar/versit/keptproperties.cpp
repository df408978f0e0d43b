#include "virtualphone/pellucar/versit/keptproperties.h"

#include "virtualphone/pellucar/versit/calendarproperties.h"
#include "virtualphone/pellucar/versit/cardproperties.h"
#include "virtualphone/pellucar/versit/noteproperties.h"

#include <algorithm>
#include <span>

namespace virtualphone::versit {
namespace {

/// Every object has them.
constexpr const char* kFrame[] = {"BEGIN", "END", "VERSION"};

class KeptList
{
public:
    void add(const QByteArray& name, const QByteArrayList& types = {})
    {
        auto known = std::ranges::find(m_properties, name, &KeptProperty::name);
        if (known == m_properties.end()) {
            m_properties.push_back({name, {}, {}, {}, {}, true});
            known = std::prev(m_properties.end());
        }
        for (const QByteArray& type : types) {
            if (!known->types.contains(type))
                known->types.append(type);
        }
    }

    void add(std::span<const char* const> names)
    {
        for (const char* name : names)
            add(name);
    }

    /// Each row's kinds are one value, which names the kinds that the phone keeps together, so
    /// that a server knows that a pager has no home kind where a mobile has.
    void add(std::span<const CardProperty> rows)
    {
        for (const CardProperty& row : rows)
            add(row.name, *row.types ? QByteArrayList{row.types} : QByteArrayList());
    }

    /// Kinds that the phone reads and declares one by one, though it keeps no such kind.
    void addEach(std::span<const CardProperty> rows)
    {
        for (const CardProperty& row : rows)
            add(row.name, QByteArray(row.types).split(','));
    }

    void add(std::span<const ValueKinds> rows)
    {
        for (const ValueKinds& row : rows) {
            const auto known =
                std::ranges::find(m_properties, QByteArray(row.name), &KeptProperty::name);
            if (known != m_properties.end())
                known->valueKinds = QByteArray(row.kinds).split(',');
        }
    }

    /// The property keeps only these values.
    void keepOnly(const QByteArray& name, std::span<const char* const> values)
    {
        const auto known = std::ranges::find(m_properties, name, &KeptProperty::name);
        if (known == m_properties.end())
            return;
        for (const char* value : values)
            known->values.append(value);
    }

    /// The phone reads the property but does not declare it.
    void keepUndeclared(const QByteArray& name)
    {
        const auto known = std::ranges::find(m_properties, name, &KeptProperty::name);
        if (known != m_properties.end())
            known->declared = false;
    }

    /// Every property but the frame of the object reads these parameters.
    void readEach(const QByteArrayList& parameters)
    {
        for (KeptProperty& property : m_properties) {
            const bool isFrame = std::ranges::any_of(
                kFrame, [&](const char* frame) { return property.name == frame; });
            if (!isFrame)
                property.parameters = parameters;
        }
    }

    std::vector<KeptProperty> take() { return std::move(m_properties); }

private:
    std::vector<KeptProperty> m_properties;
};

std::vector<KeptProperty> cardProperties()
{
    KeptList list;
    list.add(kFrame);
    list.add(kOwnReadProperties);
    list.add(kCardProperties);
    list.addEach(kKindsReadWithout);
    list.add(kReadValueKinds);
    return list.take();
}

std::vector<KeptProperty> calendarProperties()
{
    KeptList list;
    list.add(kFrame);
    list.add(kEntryTypeProperty);
    for (const EntryField& row : kEntryFields)
        list.add(row.name);
    list.add(kEntryTimeProperties);
    for (const auto& [state, name] : kAlarms)
        list.add(name);
    // Events and to-dos share one STATUS; its values tell a server which of them the phone keeps.
    list.keepOnly("STATUS", kKeptTodoStatuses);
    list.keepUndeclared(kTodoStatusMark);
    // A server that knows which parameters the phone reads knows which it leaves out.
    list.readEach(kReadParameters);
    return list.take();
}

std::vector<KeptProperty> noteProperties()
{
    KeptList list;
    list.add(kFrame);
    for (const QByteArray& name : kKeptOfNotes)
        list.add(name);
    return list.take();
}

} // namespace

std::vector<KeptProperty> keptProperties(Kind kind)
{
    switch (kind) {
    case Kind::Contact:
        return cardProperties();
    case Kind::CalendarEntry:
        return calendarProperties();
    case Kind::Note:
        return noteProperties();
    default:
        return {};
    }
}

} // namespace virtualphone::versit
