#pragma once

// What the page tests share: Quenlo2's language and theme libraries, a partnership's setup
// collection, and the administrator's registry values.

#include "quenlo2/setup/setupcollection.h"

#include <QString>

#include <gtest/gtest.h>

namespace pagestest {

class PagesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets "Harvane_<name>" under the machine's administrator key.
    static void setAdminValue(const QString& name, const QString& text);

    quenlo2::CSetupCollection setups{u"350123451234560"_qs};
};

} // namespace pagestest
