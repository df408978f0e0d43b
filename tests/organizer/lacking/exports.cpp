// An Organizer library that has only its first entry point.

#include "organizer/orgapi.h"

#include "platform/export.h"

extern "C" KAVREL_EXPORT organizer::OrgHandle OrgAPIInit(std::int32_t, void*, std::int32_t,
                                                         std::int32_t, const char*, const char*,
                                                         const char*, std::int32_t,
                                                         std::int32_t* error)
{
    if (error)
        *error = 0;
    return 1;
}
