#pragma once

#include <QIcon>

namespace flickwell::Kavrel_API {

/// The picture of a phone model. A load that fails leaves it as it was. Loads belong to the GUI
/// thread; the static functions may run on any.
class API_PhoneIcon
{
public:
    /// Whether `folder` holds the file that the phone's configuration names, and it is a picture.
    static bool isConfigured(const QString& phoneId, const QString& folder);
    /// The picture file that the phone gives, with a copy left in `folder` for the next time;
    /// empty when there is none.
    static QByteArray readFromPhone(const QString& phoneId, const QString& model,
                                    const QString& folder);

    /// From the file in `folder` that the phone's configuration names.
    void loadFromConfiguration(const QString& phoneId, const QString& folder);
    void loadFromFile(const QString& path);
    /// From a picture file such as readFromPhone() gives.
    void loadFromData(const QByteArray& iconFile);
    /// From the phone, leaving a copy in `folder` for the next time.
    void loadFromPhone(const QString& phoneId, const QString& model, const QString& folder);

    bool hasIcon() const;
    QIcon icon() const { return m_icon; }

private:
    QIcon m_icon;
};

} // namespace flickwell::Kavrel_API
