#pragma once

#include "styleapi/corvix.h"
#include "styles/corvix/corvixstyle.h"

#include <QStylePlugin>

class CCorvixStylePlugin : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "corvixstyle.json")

public:
    QStyle* create(const QString& key) override
    {
        const bool known = key.compare(corvix::kStyleKey, Qt::CaseInsensitive) == 0;
        return known ? new CCorvixStyle("CorvixStyle") : nullptr;
    }
};
