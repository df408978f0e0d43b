#pragma once

#include "palisade/plugins/mainframecontainer.h"
#include "palisade/plugins/plugindata.h"
#include "palisade/plugins/pluginending.h"
#include "palisade/plugins/plugininterfaceconnector.h"

#include <QColor>

#include <map>

class IPropertyDialog;

/// Finds the plug-ins of one main window, places and wires them, and ends them. The passes are
/// declared in the order in which they run; each visits the plug-ins in the order of their ids.
class CPluginManager : public QObject
{
    Q_OBJECT

public:
    explicit CPluginManager(QString applicationFolder);

    /// The folder "plugins", or the application's folder when there is none.
    QString pluginDirectory() const;

    void addObjects(const QList<QObject*>& objects);
    /// Skips every file that is no plug-in. Returns the number of plug-in objects.
    int loadPlugins();
    void placePlugins(const MainFrameContainer& container);
    void connectPlugins(QObject* mainWindow);
    void postInitializePlugins();
    /// Lets every plug-in loaded from a file end its work (`beginEnd`). `pluginsEnded` follows,
    /// from the event loop, once all have or their grace is over. Only the first call counts.
    void letPluginsEnd();
    void shutdownPlugins();
    void unloadPlugins();

    QList<CPluginData*> plugins() const;
    /// All of the first kind, then all of the second, and so on.
    QList<CPluginData*> pluginsByKind(std::initializer_list<viewapi::PluginKind> kinds) const;
    CPluginData* find(QUuid id) const;

    IPropertyDialog* preferencesProvider() const;
    QWidget* leftWidget() const { return m_leftWidget; }
    QWidget* navigationWidget() const { return m_navigationWidget; }
    QWidget* searchWidget() const { return m_searchWidget; }

signals:
    void splashMessage(QString message, int alignment, QColor color);
    void pluginsEnded();

private:
    bool add(std::unique_ptr<CPluginData> record);
    void remove(QUuid id);
    void announce(const QString& message);
    void place(CPluginData& record, const MainFrameContainer& container);
    void registerPreferences(QObject* plugin, QUuid id, QObject* mainWindow);

    QString m_applicationFolder;
    /// In the order in which they were added.
    QList<QObject*> m_objects;
    std::map<QUuid, std::unique_ptr<CPluginData>> m_table;

    QPointer<QObject> m_preferencesProvider;
    QPointer<QWidget> m_leftWidget;
    QPointer<QWidget> m_navigationWidget;
    QPointer<QWidget> m_searchWidget;
    CPluginEnding m_ending;
    CPluginInterfaceConnector m_left;
    CPluginInterfaceConnector m_navigation;
    CPluginInterfaceConnector m_search;
};
