#include "tessaly/model/utils/context.h"

#include "tessaly/model/features/featureobjectcontainer_editbusinesscard.h"
#include "tessaly/model/media/servicehandler.h"

CContext::CContext()
    : m_serviceHandler(std::make_unique<CServiceHandler>())
{}

CContext::~CContext()
{
    m_fileRemover.Stop();
}

void CContext::RemoveTempFile(const QString& path)
{
    if (!path.isEmpty())
        m_fileRemover.RemoveFile(path);
}

void CContext::SetEditBusinessCardFeature(CFeatureObjectContainer_EditBusinessCard* feature)
{
    mp_editBusinessCard = feature;
}
