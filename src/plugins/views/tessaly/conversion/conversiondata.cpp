/*
 * Starts a record with equal names; SetDisplayName and SetTargetName can change theirs later.
 */
#include "tessaly/conversion/conversiondata.h"

void AMEE_ConversionData::SetNames(const QString& fileName)
{
    displayName = fileName;
    targetName = fileName;
    sourceName = fileName;
}
