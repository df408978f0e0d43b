#include "phone/api/versit.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::Versit);
}

} // namespace

PHONE_WRAP_LIFETIME(VCAPI);
PHONE_WRAP(VCAPI_GetAPIVersion, 0);
PHONE_WRAP(ConvertToVersit, 3);
PHONE_WRAP(FreeVersitData, 1);
PHONE_WRAP(ConvertFromVersit, 3);
PHONE_WRAP(FreeConverterData, 2);
PHONE_WRAP(ValidateVersitData, 2);
PHONE_WRAP(ConvertToVersit2, 6);

} // namespace phone
