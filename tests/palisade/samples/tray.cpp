/*
 * Provides a tray plug-in that notes the frame's calls and brings two hosted objects along, a
 * search host and a preferences provider. The frame gets both from `hostedObjects` and talks to
 * them through their interfaces and slots. In the other direction, the tray's signals ask the
 * frame to show its window or to exit, and the tests emit these themselves.
 */
#include "palisade/samples/sampleplugin.h"
#include "viewapi/propertydialog.h"
#include "viewapi/search.h"
#include "viewapi/trayapi.h"

using samples::note;

class Search : public samples::SamplePlugin, public ISearch
{
    Q_OBJECT
    Q_INTERFACES(ISearch)

public:
    Search()
        : SamplePlugin("Search", QUuid::createUuid(), viewapi::PluginKind::SearchHost)
    {}

    void activateSearch() override { log("activated"); }
    void addSearchTarget(QUuid, const QList<QUuid>&, const QIcon&, const QString& name) override
    {
        log("target " + name);
    }

public slots:
    void onViewActivated(QUuid, qint32 status) { log(QString("view %1").arg(status)); }
    // The order must hold at least one view, since `first` on an empty list is not allowed.
    void setViewOrder(const QList<QUuid>& order) { log("first " + order.first().toString()); }
};

class Preferences : public samples::SamplePlugin, public IPropertyDialog
{
    Q_OBJECT
    Q_INTERFACES(IPropertyDialog)

public:
    Preferences()
        : SamplePlugin("Preferences", QUuid::createUuid(), viewapi::PluginKind::PreferencesProvider)
    {}

    // Notes the first and last page of a view, as in "pages 1101-1102"; the list must not be
    // empty.
    void addPages(QUuid, QVector<qint32> pages) override
    {
        log(QString("pages %1-%2").arg(pages.first()).arg(pages.last()));
    }
    void pagesComplete() override { log("pages complete"); }
    void showPage(QUuid, qint32 page) override { log(QString("show %1").arg(page)); }
};

/// Lends a search host and a preferences provider. Its property "proxy" is the frame's tray proxy.
class Tray : public QObject, public ITrayAPI
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.ITrayAPI/1.0")
    Q_INTERFACES(ITrayAPI)

public:
    void setProxy(CTrayProxy* proxy) override
    {
        // Kept as a plain pointer so that a test can fetch it through the property system without
        // the tray's class. The reader must cast it back to exactly `CTrayProxy*`.
        setProperty("proxy", QVariant::fromValue<void*>(proxy));
    }
    void initialize(QCoreApplication*, IFileAssociation*, IBrowserControl*, const QString&) override
    {
        note("Tray initialize");
    }
    // Both are members of the tray, so they live as long as it does and the receiver must not
    // delete them.
    QList<QObject*> hostedObjects() override { return {&m_search, &m_preferences}; }
    qint32 queryValue(qint32) override { return 0; }
    void install(IFileAssociation*) override { note("Tray install"); }
    void uninstall(IFileAssociation*) override { note("Tray uninstall"); }
    void installPlugin(const QString&, IFileAssociation*) override { note("Tray installPlugin"); }
    void uninstallPlugin(const QString&, IFileAssociation*) override {}
    // Returns the number in the text, so a test can follow a command there and back: "42" gives
    // 42, and text that is no number gives 0.
    qint32 command(const QString& text) override { return text.toInt(); }
    void prepareExit() override { note("Tray prepareExit"); }
    void finishExit() override { note("Tray finishExit"); }

signals:
    void showMainWindow();
    void exitMainFrame();

public slots:
    void onMainWindowRunning(qint32 state) { note(QString("Tray state %1").arg(state)); }

private:
    Search m_search;
    Preferences m_preferences;
};

#include "tray.moc"
