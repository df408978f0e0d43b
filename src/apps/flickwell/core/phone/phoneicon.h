#pragma once

#include <QIcon>

namespace flickwell::Kavrel_API {

/// The picture of a phone model. A load that fails leaves it as it was. GUI thread only.
class API_PhoneIcon
{
public:
    /// From the file in `folder` that the phone's configuration names.
    void loadFromConfiguration(const QString& phoneId, const QString& folder);
    void loadFromFile(const QString& path);
    /// From the phone, leaving a copy in `folder` for the next time.
    void loadFromPhone(const QString& phoneId, const QString& model, const QString& folder);

    bool hasIcon() const;
    QIcon icon() const { return m_icon; }

private:
    void parse(const QByteArray& iconFile);

    QIcon m_icon;
};

} // namespace flickwell::Kavrel_API
