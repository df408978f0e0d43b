#pragma once

#include "styleapi/qell.h"
#include "styles/qell/qellstyle.h"

#include <QStylePlugin>

class QellStylePlugin : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "qellstyle.json")

public:
    QStyle* create(const QString& key) override
    {
        return key.compare(qell::kStyleKey, Qt::CaseInsensitive) == 0 ? new QellStyle : nullptr;
    }
};
