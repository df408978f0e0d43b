#include "harvane/phonepane/phonestate.h"

namespace harvane {

void QellPhoneState::setUnsupportedPhones(const QStringList& names)
{
    m_unsupportedPhones = names;
    emit updated();
}

void QellPhoneState::setSelectedPhoneIsTk83(bool isTk83)
{
    m_selectedPhoneIsTk83 = isTk83;
    emit updated();
}

} // namespace harvane
