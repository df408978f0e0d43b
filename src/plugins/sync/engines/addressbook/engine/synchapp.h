#pragma once

// The address book engine: contacts of the address book, and e-mail through the mail engine,
// which it creates and to which it passes its calls for e-mail.

#include "sync/engines/addressbook/contacts/vcard.h"
#include "sync/engines/addressbook/store/wab.h"

#include "engineshell/fieldsnotkept.h"
#include "engineshell/synchappshell.h"

#include "syncmodel/vobject/stream.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace wadrb {

class CSynchApp : public engineshell::CSynchAppShell
{
public:
    CSynchApp();
    ~CSynchApp() override;

protected:
    void ClaimDataTypes(syncmodel::CSynchSetup& setup, int side) override;
    std::int32_t StartEngine() override;
    void EndEngine() override;
    std::int32_t OpenStore() override;
    std::int32_t CloseStore() override;
    std::int32_t CheckStore() override;
    std::int32_t ReadStore(platform::IComponent* stream, std::int16_t dataType, std::int16_t mode,
                           const QString& text) override;
    std::int32_t WriteStore(platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t action, const QString& text) override;

private:
    bool mailServed() const;
    /// Logs a negative answer of the mail engine to the call `title` while doing `activity`
    /// (bit 0x1000 of the logging level).
    void logMailResult(const QString& title, int activity, std::int32_t result);
    /// Names the address book that could not be opened, and why, with the code of its answer.
    void logOpenFailure(std::int32_t result);
    /// The address book file that a run read before is not there.
    void logStoreGone(const QString& file);
    void logFailure(int string, const QString& name = {});
    /// Names what of the given contact the address book has no place for, as it keeps it.
    void logValuesNotKept(const QList<engineshell::GivenValue>& given,
                          const syncmodel::CEntry& entry, const CContact& contact);
    /// Names the address book whose contacts could not be read, and why.
    void logNotRead(std::int32_t result);
    VCardOptions vcardOptions();

    std::int32_t readContacts(syncmodel::CvStream& stream, std::int16_t mode, const QString& text);
    /// The answer to the synchronizer for a write that the address book refused. A full disk
    /// is told once and ends the run's writes as a full disk (STG_E_MEDIUMFULL), since every
    /// write after it would fail alike; any other refusal is told for its contact with
    /// `stringId` (none for 0), and the writes go on.
    std::int32_t refused(mapi::HRESULT result, int stringId, const QString& name);
    std::int32_t addContact(syncmodel::CvStream& stream, syncmodel::CEntry& entry);
    std::int32_t amendContact(syncmodel::CvStream& stream, syncmodel::CEntry& entry);
    std::int32_t deleteContact(syncmodel::CvStream& stream, syncmodel::CEntry& entry);
    void reply(syncmodel::CvStream& stream, syncmodel::CEntry& entry, const CContact& contact);

    int m_wabSide = 0;
    QString m_description;
    /// Where the address book lies; empty for the user's own before it was made.
    QString m_place;
    std::unique_ptr<CWab> m_store;
    platform::ComponentPtr<ISynchAppU> m_mail;
};

} // namespace wadrb
