#pragma once

// The program's modules and settings for tests of its windows, without the rest of the program.
// Every box it would show is remembered and answered with `answer`.

#include "glimmet/services/appservices.h"
#include "glimmet/services/skins.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "ostrel/dialogs/commonmessagebox.h"

#include <QStringList>

#include <memory>

namespace glimmet {

class TestServices : public IAppServices
{
public:
    TestServices();
    ~TestServices();

    QString LoadText(std::uint32_t id) const override;
    QFont GetFont(int) const override { return QFont(); }
    int ShowMessage(QWidget*, const QString& text, std::uint32_t) override;
    void ShowHelp(int) override {}
    void SetHelpTopic(int topic) override { m_topic = topic; }
    int HelpTopic() const override { return m_topic; }
    CXMLSettingsHandler& Settings() override { return m_settings; }
    CSkins& Skins() override { return *m_skins; }
    ostrel::ModuleHandle Theme() const override { return m_theme; }
    ostrel::ModuleHandle Language() const override { return m_language; }
    QString Manufacturer() const override { return u"Kavrel"_qs; }
    bool IsRightToLeft() const override { return rightToLeft; }

    bool rightToLeft = false;
    QStringList shown;
    int answer = ostrel::IDYES;

private:
    ostrel::ModuleHandle m_language;
    ostrel::ModuleHandle m_theme;
    CXMLSettingsHandler m_settings{u"Kavrel"_qs};
    int m_topic = 0;
    std::unique_ptr<CSkins> m_skins;
};

} // namespace glimmet
