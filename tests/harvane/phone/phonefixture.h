#pragma once

#include "harvane/base/settings.h"
#include "harvane/base/translator.h"

#include "phone/apiscope.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace harvane::test {

/// What the launcher has when a phone comes: the families that the application loads at start,
/// settings with every notification on, and the phone threads' waits made short.
class PhoneFixture : public testing::Test
{
protected:
    PhoneFixture();
    ~PhoneFixture() override;

    QellTranslator english;
    QTemporaryDir folder;
    std::unique_ptr<QellSettings> settings;
    phone::ApiScope devices{phone::Api::Devices};
    phone::ApiScope content{phone::Api::Content};
    phone::ApiScope calls{phone::Api::Calls};
    phone::ApiScope files{phone::Api::Files};
    bool usbPersonality = false;
};

} // namespace harvane::test
