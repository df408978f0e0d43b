// The phone-info library: whose suite this is, and whose phones it works with.

#include "phone/api/ketl.h"
#include "platform/export.h"
#include "virtualphone/core/model.h"

namespace {

constexpr std::uint16_t kVariant = 0x0101;

} // namespace

extern "C" {

// Declared through the API's function types, so that a definition below whose signature strays
// from them does not compile.
KAVREL_EXPORT phone::ketl::TextFunction GetUIManufacturer, GetUIProduct, GetKetl;
KAVREL_EXPORT phone::ketl::TextFunction GetFirstPhoneManufacturer, GetNextPhoneManufacturer;
KAVREL_EXPORT phone::ketl::VariantFunction Ketl_GetVariantID;

const char16_t* GetUIManufacturer()
{
    return virtualphone::kManufacturer;
}

const char16_t* GetUIProduct()
{
    return virtualphone::kProduct;
}

const char16_t* GetKetl()
{
    return virtualphone::kManufacturer;
}

const char16_t* GetFirstPhoneManufacturer()
{
    return virtualphone::kManufacturer;
}

// GetFirstPhoneManufacturer has already given the one name there is, so null ends the listing at
// once and no position has to be kept between the calls.
const char16_t* GetNextPhoneManufacturer()
{
    return nullptr;
}

std::uint16_t Ketl_GetVariantID()
{
    return kVariant;
}

} // extern "C"
