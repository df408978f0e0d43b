#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace harvane {

class QellMainWindow;
class QellSettings;
class QellTranslator;
class QellUpdateHandler;

/// The switches of the launcher's command line: a word after "\", "/" or "-", in any letter case.
struct Switches
{
    bool onlyTray = false;
    bool uninstall = false;
    bool clear = false;
    bool install = false;
    bool mordle = false;
    bool startDorn = false;
    bool exit = false;
    bool dumpStatistics = false;

    /// Of the arguments after the program's name. Anything but a whole switch is ignored.
    static Switches parse(const QStringList& arguments);
    /// Whether `argument` is the switch `word` under one of the three prefixes.
    static bool matches(const QString& argument, const char* word);
};

/// The launcher's application object, which owns its long-lived parts. Other parts reach
/// `settings`, `mainWindow`, `updateHandler` and `translator` through `QellUtil`, which the
/// object tells of each change.
class QellApplication : public QApplication
{
    Q_OBJECT

public:
    QellApplication(int& argc, char** argv);
    ~QellApplication() override;

    /// Start-up; false when the launcher cannot run.
    bool init(bool clearSettings, bool install);
    void shutdown();

    /// A second launcher's command line, as one text.
    void handleParameters(const QString& parameters);

    static void setManualUpdateEnabled(bool mordle);
    static bool isManualUpdateEnabled();

    QellMainWindow* mainWindow = nullptr;
    QellTranslator* translator = nullptr;
    QellTranslator* qtTranslator = nullptr;
    QellUpdateHandler* updateHandler = nullptr;
    QellSettings* settings = nullptr;
    QPointer<QTimer> activationTimer;
    QPointer<QTimer> exitTimer;
    bool startDorn = false;

signals:
    void showNormalSig();
    void showSig();
    void Sig_startActivation();
    void Sig_startExit();

public slots:
    void checkUpdate();
    void tryActivate();
    void tryExit();
    void doStartActivationTimer();
    void doStartExitTimer();

private:
    bool initPhoneFamilies();
    bool initLanguage();
    bool initStyle();
    void checkFirstStart(bool install);
    bool initMainWindow();
    void restoreWindowPosition();
    void terminatePhoneFamilies();
    /// Hands the parts as they are now to `QellUtil`.
    void publishParts() const;
    /// Deletes one of the parts. The utilities answer null for it from before it goes, since its
    /// children may ask for it while they are destroyed.
    template<typename Part>
    void discard(Part*& part)
    {
        Part* going = std::exchange(part, nullptr);
        publishParts();
        delete going;
    }

    bool m_phoneFamiliesReady = false;
};

/// Set by the exit switch of the first launcher, or by a second launcher's exit request.
extern bool exitRequested;

} // namespace harvane
