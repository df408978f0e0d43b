#pragma once

#include <QString>

/// The path of one of the plug-in's images.
inline QString tessalyResource(QStringView name)
{
    return QStringLiteral(":/{DCFE9F94-57A7-47a3-BF32-055264C02DBE}/Resource/") + name.toString();
}
