/*
 * Writes and removes the XML files that describe a phone in a folder under the common application
 * data: one with its manufacturer and model, and one with its properties for each reader. Writing
 * and removing build the paths with the same functions, from the serial number and, for the
 * properties, the model's name. Both must therefore be the same at removal as they were at
 * writing. The phone must have a model, as its pointer is followed unchecked.
 */
#include "virtualphone/vphone/configurationfiles.h"

#include "platform/folders.h"
#include "virtualphone/vphone/command.h"

#include <QFile>
#include <QXmlStreamWriter>

namespace virtualphone {
namespace {

/// Each reader of the model's properties looks for them under a word of its own.
constexpr QStringView kReaders[] = {u"Quendra", u"HarvaneConf", u"Vellisk"};

QString serverFolder()
{
    return platform::knownFolder(platform::Folder::CommonAppData) + u"/Harvane/ConfServer/"_qs;
}

QString identityFile(const PhoneState& phone)
{
    return serverFolder() + u"Conf_CO%1.xml"_qs.arg(phone.serial);
}

QString propertiesFile(const PhoneState& phone, QStringView reader)
{
    // One call fills in all four places, so a % in a model's name is not taken for another place
    // to fill.
    return serverFolder()
           + u"%1;%2;%3;%4.xml"_qs.arg(QStringView(kManufacturer), reader, phone.model->name,
                                       phone.serial);
}

QByteArray document(const QString& section, const std::function<void(QXmlStreamWriter&)>& fill)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"Conf"_qs);
    xml.writeStartElement(section);
    fill(xml);
    // Also closes the section and Conf, which are both still open here.
    xml.writeEndDocument();
    return text;
}

QByteArray identity(const Model& model)
{
    return document(u"General"_qs, [&](QXmlStreamWriter& xml) {
        xml.writeTextElement(u"Manufacturer"_qs, QString::fromUtf16(kManufacturer));
        xml.writeTextElement(u"Model"_qs, model.name.toString());
    });
}

/// The model's values, each replaced by the phone's own property of that name when it has one,
/// so that a tester can describe a phone that its model does not.
QByteArray properties(const PhoneState& phone)
{
    const Model& model = *phone.model;
    std::pair<QString, QString> values[] = {
        {u"ImgWallpaperSize"_qs, u"%1,%2"_qs.arg(model.screenWidth).arg(model.screenHeight)},
        {u"MaxBitrate"_qs, QString::number(model.maxBitrate)},
        {u"DEV"_qs, u"%1.ico"_qs.arg(model.name)},
    };
    // Looks up only the names listed above; a property of the phone with another name does not
    // reach the file. A screen of 240 by 320 gives "240,320" unless the phone has its own
    // ImgWallpaperSize.
    for (auto& [name, value] : values)
        value = phone.properties.value(name, value);
    return document(u"Phone"_qs, [&](QXmlStreamWriter& xml) {
        for (const auto& [name, value] : values) {
            xml.writeEmptyElement(u"Property"_qs);
            xml.writeAttribute(u"Name"_qs, name);
            xml.writeAttribute(u"Value"_qs, value);
        }
    });
}

} // namespace

void writeConfigurationFiles(const PhoneState& phone)
{
    // saveFile throws at the first failure, which leaves the files after it unwritten.
    saveFile(identityFile(phone), identity(*phone.model));
    for (const QStringView reader : kReaders)
        saveFile(propertiesFile(phone, reader), properties(phone));
}

void removeConfigurationFiles(const PhoneState& phone)
{
    // The results are ignored, so a file that is already gone is no error.
    QFile::remove(identityFile(phone));
    for (const QStringView reader : kReaders)
        QFile::remove(propertiesFile(phone, reader));
}

} // namespace virtualphone
