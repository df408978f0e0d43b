#include "palisade/samples/sampleplugin.h"

/// Of a kind that the frame has no place for.
class Misfit : public samples::SamplePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.IPluginInitialize/1.0")

public:
    Misfit()
        : SamplePlugin("Misfit", QUuid::createUuid(), viewapi::PluginKind(6))
    {}
};

#include "misfit.moc"
