// The size of a property that a SyncML 1.0 or 1.1 phone declares for each of its content types,
// which limits what the PC sends to a store of that type and is kept with the profile.

#include "sync/duzezudaruzi/server/session/declaredsize.h"

#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncmodel/devinf/ctcapobject.h"
#include "syncmodel/devinf/cttypeobject.h"
#include "syncmodel/devinf/propnameobject.h"
#include "syncmodel/devinf/smldeviceobject.h"

#include <algorithm>
#include <limits>

namespace duzezudaruzi {
namespace {

/// A data type's size limit and the content type whose declaration gives it.
struct SizeSlotRow
{
    std::uint16_t dataType;
    PropertySizeSlot slot;
    const char16_t* contentType;
};

constexpr SizeSlotRow kSizeSlots[] = {
    {_AGENDA_DT_, kCalendarPropertySize, u"text/x-vcalendar"},
    {_TODO_DT_, kCalendarPropertySize, u"text/x-vcalendar"},
    {kAgendaAndTodo, kCalendarPropertySize, u"text/x-vcalendar"},
    {_ICAL_AGENDA_DT_, kCalendarPropertySize, u"text/calendar"},
    {_ICAL_TODO_DT_, kCalendarPropertySize, u"text/calendar"},
    {kICalAgendaAndTodo, kCalendarPropertySize, u"text/calendar"},
    {_CONTACT_DT_, kVCardPropertySize, u"text/x-vcard"},
    {_PLAIN_JOTTER_DT_, kNotePropertySize, u"text/plain"},
    {_VNOTE_JOTTER_DT_, kNotePropertySize, u"text/vNote"},
    {_RFC822_EMAIL_DT_, kEmailPropertySize, u"message/x-rfc822"},
    {_ALT_RFC822_EMAIL_DT_, kEmailPropertySize, u"message/rfc822"},
    {_OMA_EMAIL_DT_, kEmailPropertySize, u"application/vnd.omads-email+xml"},
};

const SizeSlotRow* sizeSlotOf(std::uint16_t dataType)
{
    for (const SizeSlotRow& row : kSizeSlots) {
        if (row.dataType == dataType)
            return &row;
    }
    return nullptr;
}

/// The size that one content type's properties declare: that of the property named "Size", else
/// the first size above 0.
std::optional<std::int32_t> sizeDeclaredIn(const syncmodel::CCTTypeObject& type)
{
    const syncmodel::CXMLObjectArray* properties = type.GetPropNames();
    std::optional<std::int32_t> firstSize;
    for (int i = 0; properties && i < properties->GetSize(); ++i) {
        const auto* property =
            dynamic_cast<const syncmodel::CPropNameObject*>(properties->GetAt(i));
        if (!property)
            continue;
        const auto size = std::int32_t(
            std::min<std::uint32_t>(property->GetSize(), std::numeric_limits<std::int32_t>::max()));
        if (property->GetPropName() == u"Size")
            return size;
        if (!firstSize && size > 0)
            firstSize = size;
    }
    return firstSize;
}

} // namespace

std::optional<DeclaredPropertySize>
ReadDeclaredPropertySize(const syncmodel::CSMLDeviceObject& description, std::uint16_t dataType)
{
    const SizeSlotRow* row = sizeSlotOf(dataType);
    if (!row)
        return std::nullopt;
    const QString contentType = QString::fromUtf16(row->contentType);
    std::optional<DeclaredPropertySize> declared;
    const syncmodel::CXMLObjectArray* capabilities = description.GetCTCaps();
    for (int i = 0; capabilities && i < capabilities->GetSize(); ++i) {
        const auto* capability =
            dynamic_cast<const syncmodel::CCTCapObject*>(capabilities->GetAt(i));
        const syncmodel::CXMLObjectArray* types = capability ? capability->GetCTTypes() : nullptr;
        for (int j = 0; types && j < types->GetSize(); ++j) {
            const auto* type = dynamic_cast<const syncmodel::CCTTypeObject*>(types->GetAt(j));
            if (!type || type->GetCTType().compare(contentType, Qt::CaseInsensitive) != 0)
                continue;
            if (const std::optional<std::int32_t> size = sizeDeclaredIn(*type))
                declared = DeclaredPropertySize{row->slot, *size};
        }
    }
    return declared;
}

} // namespace duzezudaruzi
