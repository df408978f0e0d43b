#pragma once

#include "platform/export.h"

namespace syncmodel {

/// The base of what the synchronizer attaches to properties and entries: deleted through it.
class KAVREL_EXPORT CObject
{
public:
    CObject() = default;
    virtual ~CObject();

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

} // namespace syncmodel
