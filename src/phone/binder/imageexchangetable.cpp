#include "phone/api/imageexchange.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::ImageExchange);
}

} // namespace

PHONE_WRAP_LIFETIME(IEAPI);
PHONE_WRAP(IEAPI_GetAPIVersion, 1);
PHONE_WRAP(DAOpenIE, 5);
PHONE_WRAP(DACloseIE, 1);
PHONE_WRAP(IERegisterNotificationIF, 3);
PHONE_WRAP(IEFindFileBegin, 4);
PHONE_WRAP(IEFindFileNext, 2);
PHONE_WRAP(IEFindFileRestart, 1);
PHONE_WRAP(IEFetchFile, 3);
PHONE_WRAP(IEFreeIEFileInfoStructure, 2);
PHONE_WRAP(IEFindFileEnd, 1);

} // namespace phone
