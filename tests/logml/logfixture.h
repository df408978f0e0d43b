#pragma once

#include "logml/logobjectptrarray.h"

#include <QString>

#include <memory>

/// One element of the fields of a LogEx call.
std::unique_ptr<logml::CLogObject> element(std::int16_t type, const QString& title,
                                           const QString& text1 = {}, const QString& text2 = {},
                                           std::int32_t value1 = 0, std::int32_t value2 = 0,
                                           std::int32_t value3 = 0);

/// A vCard of that name, as the engines log a contact.
QString contactCard(const QString& name);
