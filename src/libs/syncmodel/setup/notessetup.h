#pragma once

#include "syncmodel/setup/blocksetup.h"

#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace syncmodel {

struct NotesSetupBlock
{
    char16_t password[256];
    char16_t calendarServer[256];
    char16_t calendarFile[256];
    char16_t contactsServer[256];
    char16_t contactsFile[256];
    std::uint8_t reserved2560[5380];
    char16_t emailServer[256];
    char16_t emailFile[256];
    std::uint8_t reserved8964[1536];
    std::int32_t prevTimezone;
};
static_assert(sizeof(NotesSetupBlock) == 10504);
static_assert(offsetof(NotesSetupBlock, emailServer) == 7940);
static_assert(offsetof(NotesSetupBlock, emailFile) == 8452);
static_assert(offsetof(NotesSetupBlock, prevTimezone) == 10500);

/// The Notes engine's password and, per data type, server and database file.
class KAVREL_EXPORT CNotesSetup : public CBlockSetup<NotesSetupBlock>
{
public:
    explicit CNotesSetup(CBaseSetup* parent = nullptr);

    int Dump(QString* text, bool all) override;

    QString GetPassword() const;
    bool SetPassword(const QString& password);
    /// Types 0–3 share the calendar slots, 4 has the contacts slots, 6 the e-mail slots; every
    /// other type has none (empty text; the setter changes nothing).
    QString GetServer(int type) const;
    bool SetServer(int type, const QString& server);
    QString GetFile(int type) const;
    bool SetFile(int type, const QString& file);
    std::int32_t GetPrevTimezone() const { return block().prevTimezone; }
    void SetPrevTimezone(std::int32_t timezone);
};

} // namespace syncmodel
