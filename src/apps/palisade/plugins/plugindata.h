#pragma once

#include "viewapi/constants.h"
#include "viewapi/plugininitialize.h"

#include <QPluginLoader>
#include <QPointer>
#include <QWidget>

#include <memory>

/// What the frame knows of one plug-in object.
class CPluginData
{
public:
    /// A built-in object, which stays its creator's.
    explicit CPluginData(QObject* object);
    /// Loads the library. Its object lives until the last record of that library goes.
    explicit CPluginData(const QString& path);
    ~CPluginData();
    Q_DISABLE_COPY_MOVE(CPluginData)

    bool isFromFile() const { return m_loader != nullptr; }
    QObject* object() const { return m_object; }

    /// Null when the object does not offer the interface, or is gone.
    template<typename Interface>
    Interface* as() const
    {
        return qobject_cast<Interface*>(object());
    }
    IPluginInitialize* plugin() const { return as<IPluginInitialize>(); }

    QUuid id() const { return m_id; }
    qint32 category() const { return m_category; }
    viewapi::PluginKind kind() const { return viewapi::pluginKind(m_category); }
    bool isMainView() const { return kind() == viewapi::PluginKind::MainView; }

    // Set at placement.
    QPointer<QWidget> widget;
    QList<QUuid> contentIds;

private:
    void identify();

    std::unique_ptr<QPluginLoader> m_loader;
    QPointer<QObject> m_object;
    QUuid m_id;
    qint32 m_category = 0;
};
