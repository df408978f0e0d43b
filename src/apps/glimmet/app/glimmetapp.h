#pragma once

// Glimmet's application object: it finds the maker's name, keeps Glimmet to one running copy,
// loads the language and theme modules, makes the document, frame and view, and serves texts,
// fonts, message boxes and help to the windows.

#include "glimmet/services/appservices.h"

#include <QStringList>

#include <map>
#include <memory>

namespace platform {
class SingleInstance;
}

namespace glimmet {

class CGlimmetDoc;
class CGlimmetView;
class CMainFrame;
class CSkins;
class CXMLSettingsHandler;

class CGlimmetApp : public IAppServices
{
public:
    /// The word among the arguments that starts a transfer as soon as the first counts arrive.
    static constexpr char16_t kAutoStore[] = u"AutoStore";
    /// The only argument that closes a running copy.
    static constexpr char16_t kUninstall[] = u"/UNINSTALL";

    CGlimmetApp();
    ~CGlimmetApp();
    Q_DISABLE_COPY_MOVE(CGlimmetApp)

    /// 0 when the program is to go on into the event loop; else the exit code, with nothing
    /// shown or started.
    int InitInstance(const QStringList& arguments);
    void ExitInstance();
    bool IsRunning() const { return m_frame != nullptr; }

    /// Whether the arguments, not the program's path, hold the word, in any letter case.
    static bool WantsAutoStore(const QStringList& arguments);

    QString LoadText(std::uint32_t id) const override;
    QFont GetFont(int kind) const override;
    int ShowMessage(QWidget* owner, const QString& text, std::uint32_t type) override;
    void ShowHelp(int topic) override;
    void SetHelpTopic(int topic) override { m_nHelpTopic = topic; }
    int HelpTopic() const override { return m_nHelpTopic; }
    CXMLSettingsHandler& Settings() override { return *m_pSettings; }
    CSkins& Skins() override { return *m_pSkins; }
    ostrel::ModuleHandle Theme() const override { return m_theme; }
    ostrel::ModuleHandle Language() const override { return m_language; }
    QString Manufacturer() const override { return m_strManufacturer; }
    bool IsRightToLeft() const override { return m_bRTL; }

private:
    int HandOverToFirst(const QStringList& arguments);
    int ServeLaterInstance(const QByteArray& request);
    bool LoadModules();
    void Fail();

    QString m_strManufacturer;
    /// The program's own folder, ending in "/".
    QString m_strAppFolder;
    QString m_strLanguage;
    bool m_bRTL = false;
    int m_nHelpTopic = 0;
    bool m_bSkinnedBoxes = false;
    bool m_bBoxShown = false;
    ostrel::ModuleHandle m_language = nullptr;
    ostrel::ModuleHandle m_theme = nullptr;
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<CXMLSettingsHandler> m_pSettings;
    std::unique_ptr<CSkins> m_pSkins;
    std::unique_ptr<CGlimmetDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    CGlimmetView* m_view = nullptr;
};

} // namespace glimmet
