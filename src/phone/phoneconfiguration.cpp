#include "phone/phoneconfiguration.h"

#include "platform/filenames.h"
#include "platform/folders.h"

#include <QDomDocument>
#include <QFile>

namespace phone {
namespace {

/// The document of a file whose root element has a child of that name.
platform::Result<QDomDocument, ConfigurationError> readDocument(const QString& path,
                                                                const QString& section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ConfigurationError::Missing;

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, true, &message, &line, &column)) {
        qWarning("Reading ConfServer settings. Parse error at line %d, column %d:\n%s", line,
                 column, qPrintable(message));
        return ConfigurationError::Malformed;
    }
    if (document.documentElement().firstChildElement(section).isNull())
        return ConfigurationError::Incomplete;
    return document;
}

} // namespace

QString configurationFilePath(const QString& name)
{
    return platform::knownFolder(platform::Folder::CommonAppData) + "/Harvane/ConfServer/"
           + platform::safeFileName(name);
}

platform::Result<PhoneIdentity, ConfigurationError> readPhoneIdentity(const QString& serial)
{
    QString path = configurationFilePath("ConfSTmp" + serial + ".xml");
    if (!QFile::exists(path))
        path = configurationFilePath("Conf_CO" + serial + ".xml");

    const auto document = readDocument(path, "General");
    if (!document)
        return document.error();

    const QDomElement general = document->documentElement().firstChildElement("General");
    const QDomElement manufacturer = general.firstChildElement("Manufacturer");
    const QDomElement model = general.firstChildElement("Model");
    if (manufacturer.isNull() || model.isNull())
        return ConfigurationError::Incomplete;
    return PhoneIdentity{manufacturer.text(), model.text()};
}

QString phonePropertiesPath(const PhoneIdentity& identity, const QString& reader,
                            const QString& serial)
{
    return configurationFilePath(
        u"%1;%2;%3;%4.xml"_qs.arg(identity.manufacturer, reader, identity.model, serial));
}

platform::Result<PhoneProperties, ConfigurationError> readPhoneProperties(const QString& path)
{
    const auto document = readDocument(path, "Phone");
    if (!document)
        return document.error();

    const QDomNodeList elements =
        document->documentElement().firstChildElement("Phone").elementsByTagName("Property");
    PhoneProperties properties;
    for (int index = 0; index < elements.size(); ++index) {
        const QDomElement property = elements.at(index).toElement();
        properties.insert(property.attribute("Name"), property.attribute("Value"));
    }
    return properties;
}

} // namespace phone
