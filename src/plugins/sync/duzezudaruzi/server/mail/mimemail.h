#pragma once

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"

#include "platform/export.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>

namespace syncml {
class CSMLMetaObject;
}

namespace duzezudaruzi {

/// The data type of an e-mail record.
inline constexpr std::int32_t kMailDataType = 50;

/// How a message is written for the phone's content format.
struct MailWriteOptions
{
    /// The "X-Sync-..." headers of the format that carries them.
    bool syncHeaders = false;
    /// Long plain values are folded at blanks.
    bool foldAtBlanks = false;
    /// Backslashes between double quotes in address lists are doubled.
    bool escapeAddresses = false;
};

/// How a message from the phone is read.
struct MailReadOptions
{
    bool syncHeaders = false;
    /// Backslash escapes inside quoted display names are removed.
    bool unescapeAddresses = false;
    /// The blank after each header fold is kept.
    bool keepBlankAfterFold = false;
};

/// The message text of an e-mail record: headers, then the text as quoted-printable UTF-8, and a
/// multipart body when it has attachments. Empty for a record without properties. Without sync
/// headers the read state goes into `readState` ("read" or "unread") when given.
KAVREL_EXPORT QString MailEntryToMime(const syncmodel::CEntry& entry, QString* readState,
                                      const MailWriteOptions& options);

/// The record of a message from the phone (bytes as sent, read through the system code page).
/// None for an empty message or one with neither text nor attachment. The Meta's Mark gives the
/// read state when the format has no sync headers.
KAVREL_EXPORT std::unique_ptr<syncmodel::CEntry> MimeToMailEntry(QByteArrayView message,
                                                                 const syncml::CSMLMetaObject* meta,
                                                                 std::int16_t kind,
                                                                 const MailReadOptions& options);

/// How the text of a part is coded, by its Content-Type and Content-Transfer-Encoding.
struct MimeTextCoding
{
    enum class Transfer { Plain, QuotedPrintable, Base64 };
    Transfer transfer = Transfer::Plain;
    bool utf8 = false;
};

/// Appends a BODY property (text of the parts) and ATTACH properties for the parts between the
/// boundaries; with an empty boundary the whole text is the body, coded as `coding` says.
KAVREL_EXPORT void ParseMimeParts(const QString& text, const QString& boundary,
                                  syncmodel::CvPropertyArray& properties,
                                  const MimeTextCoding& coding);

/// "," between addresses becomes ";", outside double quotes; with `unescape`, a backslash inside
/// them that is not followed by another is removed.
KAVREL_EXPORT void NormaliseAddressList(QString& text, bool unescape);

/// What the copies need of the phone application's session.
struct MailCopyOptions
{
    /// The transport's session flag that decides when the copies are tidied.
    bool tidyFlag = false;
    /// The e-mail store's record asks for the original folder to be kept.
    bool keepOriginalFolder = false;
};

/// The copy of a record that goes to the phone; none for a record that is not e-mail or empty.
KAVREL_EXPORT std::unique_ptr<syncmodel::CEntry>
CopyMailEntryForWrite(const syncmodel::CEntry& source, const MailCopyOptions& options);
/// The copy of a record that updates the phone's; keeps the source's original folder in step
/// with its folder.
KAVREL_EXPORT std::unique_ptr<syncmodel::CEntry>
CopyMailEntryForUpdate(syncmodel::CEntry& source, const MailCopyOptions& options);

} // namespace duzezudaruzi
