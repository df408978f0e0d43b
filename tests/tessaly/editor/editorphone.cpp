/*
 * Builds the virtual phone behind the editor tests: it loads cards into the device, connects the
 * contact and message managers to it and counts finished contact reads. The editor fixture
 * compares that count before and after opening.
 */
#include "editorphone.h"

#include "support/wait.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace editortest {

// The last name comes first in the N property, so Anna Smith becomes "N:Smith;Anna". Both names
// are filled in by one `arg` call, so a "%1" inside a name is not replaced.
QByteArray card(const QString& first, const QString& last, const QStringList& lines)
{
    QString text = QString("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\n").arg(last, first);
    for (const QString& line : lines)
        text += line + "\r\n";
    return (text + "END:VCARD\r\n").toUtf8();
}

EditorPhone::EditorPhone(const QByteArray& cards)
{
    // The cards must be on the device before the contacts are read from it below.
    if (!cards.isEmpty())
        device.importData("vcf", cards);
    context.SetSettings(&settings);
    EXPECT_TRUE(phone.ReadDeviceInfo(device.serial()));
    contacts.SetPhoneImei(device.serial());
    // Connected before the first read, so that this one is counted too.
    QObject::connect(&contacts, &CContactManager::ContactsEvent, [this](int event) {
        if (event == CContactManager::ReadFinished)
            ++readsFinished;
    });
    if (!cards.isEmpty()) {
        EXPECT_TRUE(contacts.Read(CContactManager::ReadContacts));
        EXPECT_TRUE(support::waitUntil([this] { return contacts.IsContactsLoaded(); }));
    }
    manager.SetPhone(&phone);
    manager.SetContactManager(&contacts);
    manager.SetConnected(true);
}

EditorPhone::~EditorPhone() = default;

QJsonArray EditorPhone::messagesIn(int folderId) const
{
    QJsonArray found;
    // A message without a folder number reads as 0 and would be found under folder 0.
    for (const QJsonValue& message : device.dump("messages")) {
        if (message.toObject().value("folder").toInt() == folderId)
            found.append(message);
    }
    return found;
}

} // namespace editortest
