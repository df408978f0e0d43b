/*
 * Supplies test data for a virtual phone: vCard texts to load, lookups in the phone's JSON dump,
 * and groups made from contacts already on it. The lookups read the dump, while addGroups goes
 * through content connections, so contacts must be on the device before groups can refer to them.
 */
#include "samplephone.h"

#include "phone/contentconnection.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

namespace rostiktest {

QByteArray card(const QString& first, const QString& last, const QString& mobile, bool withPicture)
{
    // The names go in unescaped, so they must not contain semicolons, commas or line breaks.
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + last.toUtf8() + ";" + first.toUtf8()
                      + "\r\nTEL;TYPE=CELL:" + mobile.toUtf8() + "\r\n";
    if (withPicture) {
        QImage image(60, 72, QImage::Format_RGB32);
        // The hue comes from the first name, so the same name gives the same colour.
        image.fill(QColor::fromHsv(int(qHash(first) % 360), 120, 200));
        // The painter is a temporary that ends with this statement, which frees the image for
        // saving.
        QPainter(&image).fillRect(15, 15, 30, 30, Qt::white);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        text += "PHOTO;TYPE=JPEG;ENCODING=b:" + jpeg.toBase64() + "\r\n";
    }
    return text + "END:VCARD\r\n";
}

QJsonArray entriesNamed(const QJsonArray& contacts, const QString& first)
{
    QJsonArray found;
    for (const QJsonValue& contact : contacts) {
        for (const QJsonValue& field : contact[u"fields"_qs].toArray()) {
            if (field[u"subType"_qs].toInt() == 2 && field[u"value"_qs].toString() == first)
                found.append(contact);
        }
    }
    return found;
}

QStringList contactUids(const support::VirtualPhone& phone)
{
    QStringList uids;
    for (const QJsonValue& contact : phone.dump("contacts"))
        uids.append(QString::fromLatin1(contact[u"uid"_qs].toString().toLatin1().toHex()));
    return uids;
}

void addGroups(const support::VirtualPhone& device, const QStringList& names, int members)
{
    const auto contacts = phone::ContentConnection::open(device.serial(), phone::Target::Contacts);
    ASSERT_TRUE(contacts);
    const auto listed = contacts->list();
    // members must not exceed the number of contacts listed. The records point at uids owned by
    // listed, which therefore has to outlive the commit.
    std::vector<phone::GroupMemberRecord> records;
    for (const phone::CA_ITEM_ID& id : listed->ids().first(std::size_t(members)))
        records.push_back({.uidLength = id.uidLength, .uid = id.uid});

    const auto groups = phone::ContentConnection::open(device.serial(), phone::Target::Groups);
    const auto operation = groups->begin();
    for (const QString& name : names) {
        operation->write({}, phone::CA_DATA_CONTACT_GROUP{.name = phone::wide(name),
                                                          .memberCount = std::uint32_t(members),
                                                          .members = records.data()});
    }
    ASSERT_EQ(operation->commit().firstFailure(), 0);
}

} // namespace rostiktest
