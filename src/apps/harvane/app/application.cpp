#include "harvane/app/application.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/translator.h"
#include "harvane/base/util.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/webupdate/updatehandler.h"
#include "phone/api/usbpersonality.h"
#include "phone/apiscope.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "styleapi/qell.h"

#include <QScreen>
#include <QStyleFactory>

#include <array>

namespace harvane {

bool exitRequested = false;

namespace {

constexpr std::array kSwitchPrefixes = {u'\\', u'/', u'-'};
constexpr int kTimerInterval = 1000;
constexpr std::uint32_t kUsbPersonalityVersion = 10;
constexpr int kOutsideScreenFallback = 100;

/// The families of the connectivity layer that the launcher's phone parts use while it runs.
std::vector<phone::ApiScope>& phoneFamilies()
{
    static std::vector<phone::ApiScope> families;
    return families;
}

void showStartupFailure(const QString& text)
{
    QellMessageBox box(nullptr);
    box.setText(text.toHtmlEscaped());
    box.exec();
}

} // namespace

bool Switches::matches(const QString& argument, const char* word)
{
    const QString lower = argument.toLower();
    return std::any_of(kSwitchPrefixes.begin(), kSwitchPrefixes.end(), [&](char16_t prefix) {
        return lower == QString(QChar(prefix)) + QLatin1String(word);
    });
}

Switches Switches::parse(const QStringList& arguments)
{
    Switches switches;
    for (const QString& argument : arguments) {
        switches.onlyTray |= matches(argument, "onlytray");
        switches.uninstall |= matches(argument, "uninstall");
        switches.clear |= matches(argument, "clear");
        switches.install |= matches(argument, "install");
        switches.mordle |= matches(argument, "mordle");
        switches.startDorn |= matches(argument, "startdorn");
        switches.exit |= matches(argument, "exit") || matches(argument, "x");
        switches.dumpStatistics |= matches(argument, "dumppormica");
    }
    return switches;
}

QellApplication::QellApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , activationTimer(new QTimer(this))
    , exitTimer(new QTimer(this))
{
    QellUtil::setMissingLibraryReport(&showStartupFailure);
    connect(activationTimer, &QTimer::timeout, this, &QellApplication::tryActivate);
    connect(this, &QellApplication::Sig_startActivation, this,
            &QellApplication::doStartActivationTimer);
    connect(exitTimer, &QTimer::timeout, this, &QellApplication::tryExit);
    connect(this, &QellApplication::Sig_startExit, this, &QellApplication::doStartExitTimer);
}

QellApplication::~QellApplication()
{
    discard(translator);
    discard(qtTranslator);
    discard(mainWindow);
    discard(updateHandler);
    discard(settings);
    terminatePhoneFamilies();
    QellUtil::setMissingLibraryReport(nullptr);
}

void QellApplication::publishParts() const
{
    QellUtil::setApplicationParts({mainWindow, settings, updateHandler, translator});
}

bool QellApplication::init(bool clearSettings, bool install)
{
    if (!initPhoneFamilies() || !initLanguage() || !initStyle())
        return false;
    settings = new QellSettings(clearSettings);
    publishParts();
    checkFirstStart(install);
    if (!initMainWindow())
        return false;
    updateHandler = new QellUpdateHandler;
    publishParts();
    restoreWindowPosition();
    return true;
}

bool QellApplication::initPhoneFamilies()
{
    for (phone::Api api : {phone::Api::Devices, phone::Api::Content, phone::Api::Calls}) {
        phone::ApiScope scope(api);
        if (!scope) {
            QellUtil::log(u"init - the phone family %1 did not start: %2"_qs.arg(int(api)).arg(
                std::uint32_t(scope.code()), 0, 16));
            return false;
        }
        phoneFamilies().push_back(std::move(scope));
    }
    if (const auto code = phone::UPAPI_Initialize(kUsbPersonalityVersion); code != 0) {
        QellUtil::log(u"init - the USB personality family did not start: %1"_qs.arg(
            std::uint32_t(code), 0, 16));
        return false;
    }
    m_phoneFamiliesReady = true;
    return true;
}

void QellApplication::terminatePhoneFamilies()
{
    if (m_phoneFamiliesReady)
        phone::UPAPI_Terminate();
    m_phoneFamiliesReady = false;
    phoneFamilies().clear();
}

bool QellApplication::initLanguage()
{
    translator = new QellTranslator;
    publishParts();
    qtTranslator = new QellTranslator;
    if (!translator->loadLanguage(QString(), false)) {
        showStartupFailure(tr("[Loading language failed.]"));
        return false;
    }
    installTranslator(translator);
    if (qtTranslator->loadLanguage(QString(), true))
        installTranslator(qtTranslator);
    translator->initLanguageNames();
    if (QellTranslator::isRightToLeft(translator->language()))
        setLayoutDirection(Qt::RightToLeft);
    return true;
}

bool QellApplication::initStyle()
{
    addLibraryPath(platform::suiteFolder());
    QStyle* style = QStyleFactory::create(QLatin1String(qell::kStyleKey));
    if (!style) {
        showStartupFailure(tr("[Loading style failed.]"));
        return false;
    }
    setStyle(style);
    return true;
}

void QellApplication::checkFirstStart(bool install)
{
    const QString section = QLatin1String(kFirstStart);
    const QString value = install ? u"0"_qs : settings->values(section, u"value"_qs);
    if (value.toInt() == 0)
        startDorn = true;
    if (!settings->setValue(section, u"value"_qs, u"1"_qs)) {
        settings->addSection(section);
        settings->setValue(section, u"value"_qs, u"1"_qs);
    }
    settings->saveSettings();
}

bool QellApplication::initMainWindow()
{
    mainWindow =
        new QellMainWindow(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // The window's own parts ask for it while it is built further.
    publishParts();
    if (!mainWindow->init())
        return false;
    connect(this, &QellApplication::showNormalSig, mainWindow, &QellMainWindow::restoreWindow);
    connect(this, &QellApplication::showSig, mainWindow, &QellMainWindow::showWithPhonePanes);
    return true;
}

void QellApplication::restoreWindowPosition()
{
    const QString section = QLatin1String(kWindowPosition);
    const QString x = settings->values(section, u"x"_qs);
    const QString y = settings->values(section, u"y"_qs);
    if (x.isEmpty() || y.isEmpty() || !mainWindow)
        return;
    const QRect desktop = primaryScreen() ? primaryScreen()->virtualGeometry() : QRect();
    int left = x.toInt();
    int top = y.toInt();
    if (left < 0 || left > desktop.width() - 1)
        left = kOutsideScreenFallback;
    if (top < 0 || top > desktop.height() - 1)
        top = kOutsideScreenFallback;
    mainWindow->move(left, top);
}

void QellApplication::shutdown()
{
    if (settings) {
        if (mainWindow) {
            const QString section = QLatin1String(kWindowPosition);
            settings->setValue(section, u"x"_qs, QString::number(mainWindow->x()));
            settings->setValue(section, u"y"_qs, QString::number(mainWindow->y()));
        }
        settings->saveSettings();
    }
    discard(mainWindow);
    discard(translator);
    discard(updateHandler);
    terminatePhoneFamilies();
}

void QellApplication::handleParameters(const QString& parameters)
{
    const QString text = parameters.toLower();
    if (Switches::matches(text, "uninstall")) {
        quit();
    } else if (Switches::matches(text, "clear")) {
        // Rebuilt in place: the grid's threads may be reading the settings meanwhile.
        settings->reset();
    } else if (Switches::matches(text, "update")) {
        if (mainWindow)
            mainWindow->resetApplicationGrid();
    } else if (Switches::matches(text, "onlytray")) {
        // Started for the tray, which the running launcher is in already.
    } else if (Switches::matches(text, "exit") || Switches::matches(text, "x")) {
        exitRequested = true;
        emit Sig_startExit();
    } else {
        emit Sig_startActivation();
    }
}

void QellApplication::setManualUpdateEnabled(bool mordle)
{
    const platform::Registry machine = platform::Registry::machine();
    if (machine.hasKey(QLatin1String(kPortmootKey)))
        machine.setNumber(QLatin1String(kPortmootKey), QLatin1String(kManualUpdateValue),
                          mordle ? 0 : 1);
}

bool QellApplication::isManualUpdateEnabled()
{
    if (!QellUtil::isWebUpdateEnabled())
        return false;
    const platform::Registry machine = platform::Registry::machine();
    if (!machine.hasKey(QLatin1String(kPortmootKey)))
        return true;
    return machine.number(QLatin1String(kPortmootKey), QLatin1String(kManualUpdateValue))
           == std::optional<std::uint32_t>(1);
}

void QellApplication::checkUpdate()
{
    if (!updateHandler)
        return;
    updateHandler->manualCheck = true;
    updateHandler->timerTimeout();
}

void QellApplication::tryActivate()
{
    if (!mainWindow)
        return;
    activationTimer->stop();
    if (mainWindow->isMinimized())
        emit showNormalSig();
    if (!mainWindow->isVisible())
        emit showSig();
    mainWindow->raise();
    mainWindow->activateWindow();
}

void QellApplication::doStartActivationTimer()
{
    // A minimised window is still visible; the timer's step restores it first.
    if (mainWindow && mainWindow->isVisible() && !mainWindow->isMinimized()) {
        mainWindow->raise();
        mainWindow->activateWindow();
    } else {
        activationTimer->start(kTimerInterval);
    }
}

void QellApplication::tryExit()
{
    if (!mainWindow)
        return;
    exitTimer->stop();
    quit();
}

void QellApplication::doStartExitTimer()
{
    exitTimer->start(kTimerInterval);
}

} // namespace harvane
