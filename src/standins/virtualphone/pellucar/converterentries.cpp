// The versit converter (VCAPI).

#include "virtualphone/content/records.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/family.h"
#include "virtualphone/pellucar/versit/versit.h"

using namespace virtualphone;
using phone::ESARV_VERSIT_BAD_ARGUMENT;
using phone::ESARV_VERSIT_UNKNOWN_FORMAT;
using phone::SARV_OK;
using phone::VersitRecord;

namespace {

// Separate from the family of the content functions, so the converter is initialized and
// terminated on its own. It is not deleted, so it outlasts the end of the process's static
// objects.
Family& family = *new Family;

std::optional<Kind> itemKindOf(std::uint32_t versitKind)
{
    switch (versitKind) {
    case phone::kVersitCard:
        return Kind::Contact;
    case phone::kVersitCalendar:
        return Kind::CalendarEntry;
    case phone::kVersitMessage:
        return Kind::TextMessage;
    default:
        return std::nullopt;
    }
}

} // namespace

VIRTUALPHONE_ENTRY(VCAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(VCAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(VCAPI_GetAPIVersion)()
{
    return phone::kVersitApiVersion;
}

VIRTUALPHONE_ENTRY(ConvertToVersit)
(std::uint32_t versitKind, const void* record, VersitRecord* text)
{
    if (!text)
        return ESARV_VERSIT_BAD_ARGUMENT;
    *text = {};
    // The kind is settled first, since it decides how fromRecord reads the untyped record.
    const std::optional<Kind> kind = itemKindOf(versitKind);
    if (!kind)
        return ESARV_VERSIT_UNKNOWN_FORMAT;
    const std::optional<Content> content = fromRecord(*kind, record);
    if (!content)
        return ESARV_VERSIT_BAD_ARGUMENT;
    fillVersitRecord(versit::write(*content), *text);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(FreeVersitData)(VersitRecord* text)
{
    if (!text)
        return ESARV_VERSIT_BAD_ARGUMENT;
    releaseVersitRecord(*text);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(ConvertFromVersit)
(std::uint32_t versitKind, const VersitRecord* text, void* record)
{
    const std::optional<Kind> kind = itemKindOf(versitKind);
    if (!kind)
        return ESARV_VERSIT_UNKNOWN_FORMAT;
    // Must come before the reset, which writes through an untyped pointer and relies on the record
    // being of this kind.
    if (!isRecordOf(*kind, record))
        return ESARV_VERSIT_BAD_ARGUMENT;
    // Comes before the text is checked, so a failure from here on leaves a reset record and no old
    // content.
    resetRecord(*kind, record);
    if (!text)
        return ESARV_VERSIT_BAD_ARGUMENT;

    // A null data pointer counts as empty text whatever length is given with it, so the view does
    // not reach into null.
    const std::vector<Content> items =
        versit::read(*kind, QByteArrayView(text->data, text->data ? text->dataLength : 0));
    if (items.empty())
        return phone::ESARV_VERSIT_BAD_DATA;
    // The record has room for one item: of a text with three, the first is kept and the other two
    // are dropped without an error.
    fillRecord(items.front(), record);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(FreeConverterData)(std::uint32_t, void* record)
{
    if (!record)
        return ESARV_VERSIT_BAD_ARGUMENT;
    releaseRecord(record);
    return SARV_OK;
}
