/*
 * Tests choose a theme or language by running kavrel-reg, whose exit code 0 counts as success. The
 * library's state is static, so the fixture resets it both before and after each test, and one
 * test's scale, layout or module handles do not reach the next. The reset uses the same layout
 * function as the tests.
 */
#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"

#include "support/process.h"

#include <QGuiApplication>

namespace ostreltest {

namespace {

bool setSuiteValue(const QString& root, const QString& name, const QString& value)
{
    const support::Finished set = support::run(
        QStringLiteral("kavrel-reg"),
        {QStringLiteral("set"), root + QStringLiteral("\\Software\\Kavrel\\Harvane"), name, value});
    return set.exitCode == 0;
}

void resetLibrary()
{
    Ostrel_Finalize();
    ostrel::CZeltLib::m_hInst = nullptr;
    ostrel::CZeltLib::m_hInstRes = nullptr;
    layOutRightToLeft(false);
    ostrel::CZeltLib::m_ScaleX = 1.0;
    ostrel::CZeltLib::m_ScaleY = 1.0;
    ostrel::CZeltLib::m_IsAutoScale = false;
}

} // namespace

void layOutRightToLeft(bool rightToLeft)
{
    ostrel::CZeltLib::SetLayout(rightToLeft ? 1 : 0);
    // Null without an application or with a plain QCoreApplication; then only the library's layout
    // changes.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

bool chooseTheme(const QString& theme)
{
    return setSuiteValue(QStringLiteral("HKCU"), QStringLiteral("Theme"), theme);
}

bool chooseLanguage(const QString& language)
{
    return setSuiteValue(QStringLiteral("HKLM"), QStringLiteral("Current Language"), language);
}

void SkinTest::SetUp()
{
    resetLibrary();
}

void SkinTest::TearDown()
{
    resetLibrary();
}

} // namespace ostreltest
