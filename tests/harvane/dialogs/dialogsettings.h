#pragma once

#include "harvane/base/settings.h"

#include <gtest/gtest.h>

#include <memory>

/// A test whose dialogs read and write a settings file of its own.
class DialogSettingsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The file as a new reader sees it, so what was saved and not only set.
    QString savedValue(const QString& section, const QString& key) const;

    std::unique_ptr<harvane::QellSettings> settings;
};
