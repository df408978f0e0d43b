#include "harvane/phonepane/phonestate.h"

namespace harvane {

void QellPhoneState::setUnsupportedPhoneCount(int count)
{
    m_unsupportedPhoneCount = count;
    emit updated();
}

void QellPhoneState::setSelectedPhoneIsTk83(bool isTk83)
{
    m_selectedPhoneIsTk83 = isTk83;
    emit updated();
}

} // namespace harvane
