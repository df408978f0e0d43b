/*
 * Turns the device service's reports into the state of one attached phone, and has the document
 * tell the view and start or stop its worker.
 */
#include "glimmet/document/phoneinfo.h"

#include "glimmet/document/glimmetdoc.h"

namespace glimmet {

void CPhoneInfo::OnDeviceAttached(const QString& serial, const QString& model, const QString& name,
                                  const QString& connection, const QString& manufacturer)
{
    if (!CGlimmetDoc::IsPhoneSupported(serial)) {
        m_document.StopForUnsupported();
        return;
    }
    m_serial = serial;
    m_model = model;
    m_name = name;
    m_connection = connection;
    m_manufacturer = manufacturer;
    m_bAttached = true;
    // The fields are set before this point because receivers of the signal read them, and
    // RestartWorker does nothing unless IsAttached is already true.
    emit m_document.phoneChanged();
    m_document.RestartWorker();
}

void CPhoneInfo::OnDeviceDetached(const QString& serial)
{
    // Another phone's going leaves this one's worker and state alone.
    if (!m_bAttached || serial != m_serial)
        return;
    m_serial.clear();
    m_model.clear();
    m_name.clear();
    m_connection.clear();
    m_manufacturer.clear();
    m_bAttached = false;
    emit m_document.phoneChanged();
    m_document.StopWorker();
}

} // namespace glimmet
