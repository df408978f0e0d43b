#pragma once

#include "platform/registry.h"
#include "platform/registryvalue.h"

namespace platform {

struct RegistryDefault
{
    RegistryPath path;
    QString name;
    RegistryValue value;
};

/// Reads the form that Registry describes. Lines that start with "#" are comments.
QList<RegistryDefault> parseRegistryDefaults(const QString& text);

} // namespace platform
