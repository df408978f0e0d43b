/*
 * Makes a loadable view named Notes out of the shared sample view, with Tasks as partner.
 */
#include "palisade/samples/sampleview.h"

class Notes : public samples::SampleView
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.IPluginInitialize/1.0")

public:
    Notes()
        : SampleView("Notes", samples::kNotesId, samples::kNotesService, samples::kTasksId)
    {}
};

#include "notes.moc"
