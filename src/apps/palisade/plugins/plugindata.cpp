#include "palisade/plugins/plugindata.h"

#include <QFileInfo>

CPluginData::CPluginData(QObject* object)
    : m_object(object)
{
    identify();
}

CPluginData::CPluginData(const QString& path)
    : m_loader(std::make_unique<QPluginLoader>(QFileInfo(path).absoluteFilePath()))
{
    // The code stays mapped: a thread that a view had to abandon may still be running in it.
    m_loader->setLoadHints(QLibrary::PreventUnloadHint);
    m_object = m_loader->instance();
    identify();
}

CPluginData::~CPluginData()
{
    if (m_loader && m_loader->isLoaded())
        m_loader->unload();
}

void CPluginData::identify()
{
    if (IPluginInitialize* initialize = plugin()) {
        QString categoryName;
        m_id = initialize->getPluginId();
        m_category = initialize->getPluginCategory(categoryName);
    }
}
