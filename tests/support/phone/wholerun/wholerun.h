#pragma once

// A partnership between the phone engine on node 0, over a virtual phone, and a PC engine on
// node 1, kept in a profile of the test's scratch folder, and the runs of the synchronizer over
// it: in this process with a recording sink, or in a process of its own that the test kills.

#include "support/engines/recordingsink.h"
#include "support/phone/virtualphone.h"
#include "support/phone/wholerun/afresh.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/component.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace syncmodel {
class CKavrelSetup;
}

namespace support {

/// A window of a month back and half a year ahead for the calendar's types, as the settings pages
/// propose it.
void setCalendarWindow(syncmodel::CSynchSetup& setup);

class PhoneWholeRun
{
public:
    /// The phone's application key on node 0.
    static constexpr const char16_t* kPhoneEngine = u"DRAVEK";

    PhoneWholeRun();

    /// Gives the phone these contacts and events, with no limit on its calendar, and selects it.
    void seedPhone(int contacts, int events);

    /// Writes the profile: the types enabled between the phone engine and `engineKey`, a delete
    /// threshold that never asks, `adjust` for the rest of the main settings, the phone engine's
    /// default settings on node 0 and `engineSettings` on node 1. Failures fail the test.
    void writeProfile(const QString& engineKey, std::initializer_list<std::int16_t> types,
                      const QByteArray& engineSettings,
                      const std::function<void(syncmodel::CSynchSetup&)>& adjust = {});

    /// One run in this process with a new recording sink; the run's result.
    std::int32_t synchronise();
    /// What the last run's sink reported, a line each, for a failure's message.
    std::string reports() const;
    /// The last run's warnings in its log, a line each.
    std::string warnings() const;

    /// Starts a run in a process of its own and kills it once `reached` holds. A failure when the
    /// run ended, or five minutes went by, before that: it says whether `reached` held once the
    /// run had ended, so that a run that ended too soon after its writes is told from one that
    /// never made them.
    testing::AssertionResult killRunWhen(const std::function<bool()>& reached) const;

    /// The phone's contacts and calendar as vphone dumps them.
    QByteArray phoneDump() const;

    /// Runs once, then takes the store's `place` away in each way that a store goes between
    /// runs (moved away; a link to a disk that is gone) and checks that each run fails with a
    /// warning that names the place (as `shownAs`, when the settings name it so) and says what
    /// to do, and that neither the phone nor the store changed, `storeDump` telling the store's
    /// items once the place is back; the run after that carries nothing.
    void expectEveryWayAStoreGoesToFailTheRun(const QString& place,
                                              const std::function<QByteArray()>& storeDump,
                                              const QString& shownAs = {});

    /// Runs once, then damages each of the store's `files` in turn in each way that a file is
    /// damaged behind the store's back (emptied, cut short, zeroed) and checks that each run fails
    /// with a warning that names the store's place (`shownAs`, the file's name when empty) and
    /// keeps where it lies, and that neither the phone nor the file changed; put back, the run
    /// after that carries nothing, `storeDump` telling the store's items.
    void expectEachDamageOfAStoreFileToFailTheRun(const QStringList& files,
                                                  const std::function<QByteArray()>& storeDump,
                                                  const QString& shownAs = {});

    VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    /// Sets the phone's limits that `writeProfile` gives the phone engine; the engine's defaults
    /// fill what it leaves at 0.
    std::function<void(syncmodel::CKavrelSetup&)> phoneLimits;
    QString profile;
    platform::ComponentPtr<RecordingSink> sink;
};

} // namespace support
