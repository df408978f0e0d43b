/*
 * Keeps the data of the attached phone for the document, which owns this object as a member and
 * registers it as a listener with the device service.
 */
#pragma once

#include "ostrel/deviceservice/csdwrapper.h"

#include <QString>

namespace glimmet {

class CGlimmetDoc;

/// The supported phone that is attached, as the selected-device service tells it.
class CPhoneInfo : public ostrel::CCSDWrapperListener
{
public:
    // The document is still being constructed when it passes itself in, so only the reference may
    // be stored here, with no call through it.
    explicit CPhoneInfo(CGlimmetDoc& document)
        : m_document(document)
    {}

    void OnDeviceAttached(const QString& serial, const QString& model, const QString& name,
                          const QString& connection, const QString& manufacturer) override;
    void OnUnsupportedDeviceAttached() override {}
    void OnDeviceDetached(const QString& serial) override;

    bool IsAttached() const { return m_bAttached; }
    const QString& Serial() const { return m_serial; }

private:
    CGlimmetDoc& m_document;
    bool m_bAttached = false;
    QString m_serial;
    QString m_model;
    QString m_name;
    QString m_connection;
    QString m_manufacturer;
};

} // namespace glimmet
