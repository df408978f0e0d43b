#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"

#include "platform/registry.h"
#include "support/modal.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

namespace pagestest {

void PagesTest::SetUp()
{
    syncmodel::CEnvironmentControl& environment = quenlo2::GetEnvironmentControl();
    const auto* language = environment.LoadLanguageResources(u"Quenlo2"_qs);
    const auto* theme = environment.LoadThemeLibrary(u"Quenlo2"_qs);
    ASSERT_TRUE(language && theme);
    environment.SetResourceLibraries(language, theme);
    syncdialogs::SetEnvironmentControl(&environment);
    environment.SetMessageBoxHook([](QWidget*, const QString&, const QString&, int) { return 1; });
}

void PagesTest::TearDown()
{
    support::dropWaitingAnswers();
    quenlo2::GetEnvironmentControl().SetMessageBoxHook({});
    syncdialogs::SetEnvironmentControl(nullptr);
}

void PagesTest::setAdminValue(const QString& name, const QString& text)
{
    const QString key = quenlo2::GetEnvironmentControl().ExpandCompanyProduct(
        u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings\\Admin"_qs);
    ASSERT_TRUE(platform::Registry::machine().setString(key, u"Harvane_"_qs + name, text));
}

} // namespace pagestest
