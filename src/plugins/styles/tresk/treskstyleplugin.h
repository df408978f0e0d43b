/*
 * Gives Qt a new CTresk4Style, owned by the caller, for the style's key in any letter case,
 * otherwise null.
 */
#pragma once

#include "styleapi/tresk.h"
#include "styles/tresk/treskstyle.h"

#include <QStylePlugin>

class CTreskStylePlugin : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "treskstyle.json")

public:
    QStyle* create(const QString& key) override
    {
        return key.compare(tresk::kStyleKey, Qt::CaseInsensitive) == 0 ? new CTresk4Style : nullptr;
    }
};
