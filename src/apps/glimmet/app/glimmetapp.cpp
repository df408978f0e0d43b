/*
 * Starts and ends the program around a single running copy. InitInstance first decides whether
 * this start only passes its request to a copy already running; otherwise it reads the language,
 * loads the modules and builds settings, skins, document, frame and view in that order, since
 * later ones are given earlier ones. The object registers itself as the application services,
 * through which it gives texts, fonts, message boxes and help. ExitInstance takes down what
 * InitInstance built.
 */
#include "glimmet/app/glimmetapp.h"

#include "glimmet/document/glimmetdoc.h"
#include "glimmet/frame/mainframe.h"
#include "glimmet/services/skins.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "glimmet/view/glimmetview.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/dialogs/helpnotice.h"
#include "ostrel/dialogs/splashscreen.h"
#include "platform/registry.h"
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

namespace glimmet {

namespace {

constexpr std::uint32_t kApplicationName = 17340;
constexpr std::uint32_t kSplashBitmap = 167;
constexpr std::uint32_t kProgramIcon = 128;
constexpr int kSplashFade = 250;
constexpr int kSplashShown = 1000;
const QString kHelpBook = u"Harvane"_qs;
/// The program's own text for a start that lacks a component; no module is needed for it.
const QString kComponentsMissing =
    u"Failed to load application components. Please reinstall the application."_qs;

const QByteArray kRaiseRequest = "raise";
const QByteArray kIdentifyRequest = "identify";
const QByteArray kCloseRequest = "close";

// A size of 0 pixels marks a kind without a fixed look, for which GetFont asks HarvaneLoadFont
// instead.
struct FontLook
{
    int pixels;
    int weight;
};

FontLook lookOf(int kind)
{
    switch (kind) {
    case kFontNormal:
        return {14, 400};
    case kFontTitle:
        return {16, 500};
    case kFontSmall:
        return {11, 500};
    default:
        return {0, 400};
    }
}

/// The whole command line after the program is the switch, exactly.
bool isUninstall(const QStringList& arguments)
{
    return arguments.size() == 2 && arguments[1] == QStringView(CGlimmetApp::kUninstall);
}

} // namespace

CGlimmetApp::CGlimmetApp()
    : m_strManufacturer(CXMLSettingsHandler::UIManufacturer())
    , m_strAppFolder(QCoreApplication::applicationDirPath() + u'/')
{
    registerAppServices(this);
}

CGlimmetApp::~CGlimmetApp()
{
    // The services stay registered until the windows are gone, as those may still ask for them
    // while they close.
    ExitInstance();
    registerAppServices(nullptr);
}

bool CGlimmetApp::WantsAutoStore(const QStringList& arguments)
{
    return std::ranges::any_of(arguments.mid(1), [](const QString& argument) {
        return argument.contains(QStringView(kAutoStore), Qt::CaseInsensitive);
    });
}

// A finished hand-over and a full start both return 0; IsRunning tells them apart, as only the
// full start makes a frame.
int CGlimmetApp::InitInstance(const QStringList& arguments)
{
    const QString instanceName = m_strManufacturer + u"GlimmetWindowClass"_qs;
    m_instance = std::make_unique<platform::SingleInstance>(instanceName);
    // The uninstall switch leads here even when no other copy runs, so it never starts the program
    // itself.
    if (!m_instance->isFirst() || isUninstall(arguments))
        return HandOverToFirst(arguments);

    HarvaneInitializeWER();
    if (m_strManufacturer.isEmpty()) {
        Fail();
        return -1;
    }
    const QString harvane = u"SOFTWARE\\%1\\Harvane"_qs.arg(m_strManufacturer);
    m_strLanguage =
        platform::Registry::machine().string(harvane, u"Current Language"_qs).value_or(QString());
    m_bRTL = ostrel::CRTLHelper::IsRTL(m_strLanguage);
    if (m_bRTL) {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        ostrel::CZeltLib::SetLayout(1);
    }
    if (!LoadModules()) {
        Fail();
        return -1;
    }
    m_pSettings = std::make_unique<CXMLSettingsHandler>(m_strManufacturer);
    if (!m_pSettings->InitGeneral()) {
        Fail();
        return -1;
    }
    m_pSettings->LoadGeneral();
    ostrel::CZeltLib::Init(m_language, m_theme);
    m_pSkins = std::make_unique<CSkins>(this, m_theme, m_bRTL);
    m_pSkins->LoadSkins();
    // From here on ShowMessage uses the skinned boxes; an earlier message gets a plain Qt box,
    // which needs none of the modules.
    m_bSkinnedBoxes = true;

    const bool autoStore = WantsAutoStore(arguments);
    QGuiApplication::setWindowIcon(QIcon(m_theme->path(platform::ResourceType::Png, kProgramIcon)));
    m_document = std::make_unique<CGlimmetDoc>(m_strManufacturer);
    m_frame = std::make_unique<CMainFrame>(*m_pSettings);
    if (!autoStore) {
        auto splash = std::make_shared<ostrel::CZeltSplashScreen>(m_theme, kSplashBitmap);
        splash->Show(kSplashFade);
        QTimer::singleShot(kSplashShown, [splash] { splash->Hide(kSplashFade); });
        // This empty call only keeps the splash alive, as its lambda holds the last copy of the
        // pointer. Hiding starts at 1000 ms with a fade of 250, and the release comes at 1000 + 2
        // * 250 = 1500 ms, after the fade.
        QTimer::singleShot(kSplashShown + 2 * kSplashFade, [splash] {});
    }
    m_view = new CGlimmetView(*m_document, autoStore, m_frame.get());
    m_frame->SetView(m_view);
    m_frame->setWindowTitle(LoadText(kApplicationName));
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
    // The device service starts inside this call, so the frame and the view must exist before the
    // first phone is reported.
    m_document->AttachToWindow(m_frame.get());
    m_instance->serve([this](const QByteArray& request) { return ServeLaterInstance(request); });
    return 0;
}

int CGlimmetApp::HandOverToFirst(const QStringList& arguments)
{
    if (!isUninstall(arguments)) {
        m_instance->handOver(kRaiseRequest);
        return 0;
    }
    if (m_instance->isFirst())
        return 0;
    const std::optional<int> first = m_instance->handOver(kIdentifyRequest);
    if (!first)
        return 0;
    // The process number is shown in hexadecimal, so 6844 reads 1ABC. The box blocks, so the close
    // request goes out only after the user has dismissed it.
    QMessageBox::information(nullptr, QString(),
                             u"sending close to %1 "_qs.arg(QString::number(*first, 16).toUpper()));
    m_instance->handOver(kCloseRequest);
    return 0;
}

int CGlimmetApp::ServeLaterInstance(const QByteArray& request)
{
    if (!m_frame)
        return 0;
    if (request == kIdentifyRequest)
        return int(QCoreApplication::applicationPid());
    if (request == kCloseRequest) {
        // Queued, so that the answer 1 is returned before the window begins to close.
        QMetaObject::invokeMethod(m_frame.get(), &QWidget::close, Qt::QueuedConnection);
        return 1;
    }
    if (m_frame->isMinimized())
        m_frame->showNormal();
    m_frame->raise();
    m_frame->activateWindow();
    return 1;
}

// The user's theme comes first; the machine's is tried when the user has none or its module does
// not load. A theme named Blue is looked for as Resource/Glimmet_Blue.zrg. False means that the
// language or every theme tried failed, and InitInstance then gives up.
bool CGlimmetApp::LoadModules()
{
    m_language = platform::ResourceModule::load(m_strAppFolder + u"Lang/Glimmet_"_qs + m_strLanguage
                                                + u".zrl"_qs);
    if (!m_language)
        return false;
    const QString harvane = u"SOFTWARE\\%1\\Harvane"_qs.arg(m_strManufacturer);
    const std::optional<QString> theme = platform::Registry::user().string(harvane, u"Theme"_qs);
    const std::optional<QString> resource =
        platform::Registry::machine().string(harvane, u"Current Resource"_qs);
    const auto themeModule = [&](const QString& name) {
        return platform::ResourceModule::load(m_strAppFolder + u"Resource/Glimmet_"_qs + name
                                              + u".zrg"_qs);
    };
    if (theme)
        m_theme = themeModule(*theme);
    if (!m_theme && resource)
        m_theme = themeModule(*resource);
    return m_theme != nullptr;
}

void CGlimmetApp::Fail()
{
    QMessageBox::critical(nullptr, QString(), kComponentsMissing);
}

// Without a frame it returns at once, so the destructor's call after an earlier one does nothing.
// The frame goes first because it and its view were given references to the settings and the
// document. Settings are saved once the windows are gone, so that changes made while closing are
// kept.
void CGlimmetApp::ExitInstance()
{
    if (!m_frame)
        return;
    m_frame.reset();
    m_document.reset();
    Ostrel_Finalize();
    if (m_pSettings)
        m_pSettings->SaveGeneral();
    m_pSettings.reset();
    m_pSkins.reset();
    m_instance.reset();
}

QString CGlimmetApp::LoadText(std::uint32_t id) const
{
    return m_language ? m_language->string(id).value_or(QString()) : QString();
}

QFont CGlimmetApp::GetFont(int kind) const
{
    const FontLook look = lookOf(kind);
    if (look.pixels == 0) {
        QFont font;
        HarvaneLoadFont(&font);
        return font;
    }
    return ostrel::suiteFont(look.pixels, look.weight);
}

int CGlimmetApp::ShowMessage(QWidget* owner, const QString& text, std::uint32_t type)
{
    if (!m_bSkinnedBoxes)
        return QMessageBox::warning(owner, QString(), text) == QMessageBox::Ok ? ostrel::IDOK
                                                                               : ostrel::IDCANCEL;
    // The event loop keeps running under an open box, so a second message can be asked for
    // meanwhile; it is not shown and counts as cancelled.
    if (m_bBoxShown)
        return ostrel::IDCANCEL;
    if ((type & 0x70) == 0)
        type |= ostrel::MB_ICONWARNING;
    QWidget* parent = owner ? owner : m_frame.get();
    if (parent && parent->isMinimized())
        parent->showNormal();
    m_bBoxShown = true;
    const int answer =
        ostrel::CZeltCommonMessageBox::Show(parent, text, LoadText(kApplicationName), type);
    m_bBoxShown = false;
    return answer;
}

void CGlimmetApp::ShowHelp(int topic)
{
    const QString book = kHelpBook + u'_' + m_strLanguage;
    ostrel::ShowHelpOrTell(m_frame.get(), book, topic);
}

} // namespace glimmet
