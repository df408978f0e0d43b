/*
 * Words the collected field names as one counted text, leaving the collection itself unchanged.
 */
#include "fieldsnotheld.h"

#include "syncmodel/text/countednames.h"

namespace duzezudaruzi {

QString FieldsNotHeld::describe() const
{
    return syncmodel::CountedNames(m_fields);
}

} // namespace duzezudaruzi
