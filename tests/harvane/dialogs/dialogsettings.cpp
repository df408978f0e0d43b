/*
 * Gives each test a settings object on a file in the temporary folder and installs it as the
 * standalone settings, which has to happen before a dialog is built.
 */
#include "dialogsettings.h"

#include "harvane/base/util.h"
#include "platform/folders.h"

using namespace harvane;

namespace {

QString settingsFile()
{
    return platform::knownFolder(platform::Folder::Temporary) + u"/Settings.xml"_qs;
}

} // namespace

void DialogSettingsTest::SetUp()
{
    settings = std::make_unique<QellSettings>(settingsFile(), true);
    QellUtil::setStandaloneSettings(settings.get());
}

void DialogSettingsTest::TearDown()
{
    // The installed pointer is cleared while the object still exists, as the fixture's members are
    // destroyed only after TearDown.
    QellUtil::setStandaloneSettings(nullptr);
}

QString DialogSettingsTest::savedValue(const QString& section, const QString& key) const
{
    QellSettings reader(settingsFile(), false);
    return reader.values(section, key);
}
