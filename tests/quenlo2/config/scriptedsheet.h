#pragma once

// Sheets in place of the partnership's pages: each plays what a user would do with the pages and
// ends as it is told.

#include "quenlo2/config/partnershipsheet.h"
#include "quenlo2/devices/connecteddeviceobject.h"
#include "quenlo2/setup/setupcollection.h"

#include <QString>

#include <functional>

/// Plays the pages: the wizard chooses the Windows 7 application for contacts, as its PC
/// application page and the application's page would; given a calendar file, the Windows Vista
/// application for contacts and that calendar; or the address book for contacts.
class ScriptedPages : public quenlo2::IPartnershipPages
{
public:
    std::unique_ptr<quenlo2::IPartnershipSheet>
    MakeSheet(const quenlo2::SheetRequest& request) override;
    /// Writes the application's contact maps as its page does, and counts it.
    std::int32_t SetupPropertyMaps(std::uint16_t pimApplication, int version,
                                   quenlo2::CSetupCollection& setups) override;

    /// What the next sheet's DoModal answers.
    int answer = quenlo2::kWizardFinish;
    /// The PC engine's key that the wizard gives the contacts.
    QString pcKey = QStringLiteral("WINDOWS7PIM");
    /// The Windows Calendar file that the wizard chooses with the contacts, when not empty.
    QString calendarFile;
    /// Whether the wizard chooses the address book of the current identity for the contacts, as
    /// its defaults set it up, with that application's contact maps.
    bool addressBook = false;
    /// Whether the wizard keeps e-mail with the address book, as its defaults set it up.
    bool email = false;
    /// Whether the wizard chooses Outlook 2007 with the default profile and its default folders,
    /// as its page prepares them.
    bool outlook = false;
    /// Whether the wizard chooses Organizer 6 with the user's last Organizer file.
    bool organizer = false;
    /// Whether the wizard chooses Lotus Notes 8 with the databases that its notes.ini names.
    bool notes = false;
    /// Whether the chosen application's contact maps are written, as its wizard page does.
    bool contactMaps = false;
    /// How many months ahead the user lets the calendar window of the Windows Calendar file
    /// reach; 0 keeps the partnership's own window.
    std::int16_t calendarMonthsAhead = 0;
    /// Runs while the sheet is shown.
    std::function<void()> duringSheet;
    bool synchroniseNow = false;
    int shown = 0;
    int made = 0;
    /// How often the configuration had the contact maps written again, as it does for the
    /// partnership of an older program.
    int propertyMapsWritten = 0;
};

/// The partnership of the phone of that serial number and model, connected over OMA DS or the
/// maker's own synchronisation as `kind` says, as the wizard makes it with `pages`, written where
/// the program finds it when the phone connects: its settings file, empty when none was made.
QString MakePartnership(const QString& serialNumber, const QString& model, ScriptedPages& pages,
                        std::int16_t kind = quenlo2::kKindOmaDs);
