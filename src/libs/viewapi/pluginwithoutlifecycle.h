#pragma once

#include "viewapi/plugininitialize.h"

namespace viewapi {

/// A plug-in object that has nothing to set up, register or tear down, no contents to search and
/// no reason to keep the main window open. It still says what widget and kind it has.
class PluginWithoutLifeCycle : public IPluginInitialize
{
public:
    void initialize(QCoreApplication*, QWidget*, IFileAssociation*) override {}
    QUuid getPluginId() override { return m_id; }
    QList<QUuid> getPrimaryObjectTypes() override { return {}; }
    void setBrowserControl(IBrowserControl*) override {}
    void setLanguage(QString) override {}
    bool okToExit() override { return true; }
    void uninitialize() override {}
    void installPlugin(QString, IFileAssociation*) override {}
    void uninstallPlugin(IFileAssociation*) override {}
    int initializationComplete() override { return 0; }

protected:
    explicit PluginWithoutLifeCycle(QUuid id)
        : m_id(id)
    {}

private:
    QUuid m_id;
};

} // namespace viewapi
