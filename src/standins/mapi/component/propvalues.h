#pragma once

// Between the store's properties and the library's value records.

#include "mapi/store/propertybag.h"

#include "mapi/api/types.h"

#include <optional>
#include <vector>

namespace mapistandin {

using mapi::HRESULT;
using mapi::SPropValue;
using mapi::ULONG;
using mapistore::Property;
using mapistore::PropertyBag;

/// Texts and binaries longer than this many bytes are handed out only through streams, and texts
/// that long are set only through streams.
inline constexpr int kLargeValueBytes = 4096;

/// The text with its terminating zero in a block linked to `parent`, or of its own without one.
char16_t* copyWide(const QString& text, void* parent);

/// The value of the property for the asked tag, its memory linked to `parent`. A tag of type
/// PT_UNSPECIFIED takes the stored type, texts 8-bit unless `unicode`. A missing property or one
/// of another type gives PT_ERROR MAPI_E_NOT_FOUND, a large one PT_ERROR
/// MAPI_E_NOT_ENOUGH_MEMORY; both answer false.
bool fillValue(SPropValue& out, ULONG tag, const Property* property, bool unicode, void* parent);

/// The values of the tags (or of every property with null tags) in a new block:
/// MAPI_W_ERRORS_RETURNED when one is an error.
HRESULT valuesOf(const PropertyBag& bag, const mapi::SPropTagArray* tags, bool unicode,
                 ULONG* count, SPropValue** values);

/// The property a value sets; the reason in `problem` when it cannot be stored.
std::optional<Property> propertyOf(const SPropValue& value, HRESULT& problem);

/// A problem array in a new block, or null for no problems.
mapi::SPropProblemArray* problemArrayOf(const std::vector<mapi::SPropProblem>& problems);

/// A tag array in a new block.
mapi::SPropTagArray* tagArrayOf(const std::vector<ULONG>& tags);

/// The text of a value of type PT_STRING8 or PT_UNICODE.
std::optional<QString> textOf(const SPropValue& value);

} // namespace mapistandin
