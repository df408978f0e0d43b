/*
 * Holds the virtual destructor's definition, which gives the class one home for its vtable.
 */
#include "syncmodel/vobject/object.h"

namespace syncmodel {

CObject::~CObject() = default;

} // namespace syncmodel
