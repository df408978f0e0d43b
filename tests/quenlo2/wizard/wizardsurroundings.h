#pragma once

// What Quenlo2's partnership wizard and settings sheet run in, for the tests that open them.

#include "quenlo2/config/datatypepagekind.h"
#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/config/partnershippages.h"
#include "quenlo2/config/partnershipsheet.h"
#include "quenlo2/devices/connecteddeviceobject.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/supporteddevices.h"
#include "quenlo2/environment/environment.h"

#include "support/modal.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QStringList>

#include <gtest/gtest.h>

/// Quenlo2's language and theme, the pages the wizard is made of, and a message box hook that
/// answers each box and keeps its text.
class WizardSurroundings
{
public:
    explicit WizardSurroundings(quenlo2::DataTypePageKind dataTypePage)
        : pages{dataTypePage}
    {}

    /// From a fixture's SetUp, under ASSERT_NO_FATAL_FAILURE.
    void enter()
    {
        syncmodel::CEnvironmentControl& environment = quenlo2::GetEnvironmentControl();
        const auto* language = environment.LoadLanguageResources(u"Quenlo2"_qs);
        const auto* theme = environment.LoadThemeLibrary(u"Quenlo2"_qs);
        ASSERT_TRUE(language && theme);
        environment.SetResourceLibraries(language, theme);
        syncdialogs::SetEnvironmentControl(&environment);
        environment.SetMessageBoxHook([this](QWidget*, const QString& text, const QString&, int) {
            messages.append(text);
            return 1;
        });
        quenlo2::SetPartnershipPages(&pages);
    }

    /// From a fixture's TearDown.
    void leave()
    {
        support::dropWaitingAnswers();
        quenlo2::SetPartnershipPages(nullptr);
        quenlo2::GetEnvironmentControl().SetMessageBoxHook({});
        syncdialogs::SetEnvironmentControl(nullptr);
    }

    quenlo2::CPartnershipPages pages;
    /// The texts of the message boxes shown so far.
    QStringList messages;
};

/// The same with the supported devices known and a KV-500 connected, for a partnership opened
/// through `config`.
class WizardWithPhone : public WizardSurroundings
{
public:
    using WizardSurroundings::WizardSurroundings;

    void enter()
    {
        ASSERT_NO_FATAL_FAILURE(WizardSurroundings::enter());
        ASSERT_GT(quenlo2::LoadSupportedDevices(support, quenlo2::SupportedDevicesPath()), 0);
        device.kind = quenlo2::kKindOmaDs;
        device.serialNumber = u"350123451234560"_qs;
        device.typeDesignator = u"KV-500"_qs;
        device.modelName = u"KV-500"_qs;
    }

    quenlo2::CDeviceSupport support;
    quenlo2::CConnectedDeviceObject device;
    quenlo2::CKavrelConfig config;
};
