#include "rostik/model/phone/savethread.h"

#include "phone/api/codes.h"
#include "rostik/model/contact/contactitem.h"

void CSaveThread::setup(const QString& serial, CContactItem* contact)
{
    m_serial = serial;
    mp_contact = contact;
}

void CSaveThread::run()
{
    std::uint32_t result = std::uint32_t(phone::ESARV_BAD_ARGUMENT);
    if (mp_contact) {
        result = mp_contact->Save(m_serial);
        if (phone::toCode(result) == phone::ESARV_ITEM_NOT_FOUND) {
            mp_contact->ClearUid();
            result = mp_contact->Save(m_serial);
        }
    }
    emit SaveFinished(result);
}
