/*
 * Makes a loadable view named Tasks, the counterpart of Notes: each is the other's partner.
 */
#include "palisade/samples/sampleview.h"

class Tasks : public samples::SampleView
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.IPluginInitialize/1.0")

public:
    Tasks()
        : SampleView("Tasks", samples::kTasksId, samples::kTasksService, samples::kNotesId)
    {}
};

#include "tasks.moc"
