#pragma once

#include "corbane/contacts/contactmanager.h"
#include "platform/settings.h"
#include "support/phone/virtualphone.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"

namespace editortest {

/// A virtual phone with the message view's objects around it, as the plug-in makes them: its
/// contacts, read, and a message manager that holds the editor's drafts.
class EditorPhone
{
public:
    /// vCards, one after another.
    explicit EditorPhone(const QByteArray& cards = {});
    ~EditorPhone();

    /// The messages of a phone folder, as the phone holds them.
    QJsonArray messagesIn(int folderId) const;

    support::VirtualPhone device;
    platform::Settings settings;
    CContext context;
    CPhoneDevice phone;
    CContactManager contacts;
    CMessageManager manager{&context, nullptr};
    /// How many reads of the contacts have ended.
    int readsFinished = 0;
};

/// A vCard with a name and the given numbers and addresses ("TEL;CELL:..." lines).
QByteArray card(const QString& first, const QString& last, const QStringList& lines);

} // namespace editortest
