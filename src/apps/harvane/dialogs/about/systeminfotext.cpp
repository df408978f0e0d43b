/*
 * Shortens the raw version and name strings of browsers and Bluetooth stacks with regular
 * expressions. Each pattern is a function-local static, built on first use and shared by later
 * calls.
 */
#include "harvane/dialogs/about/systeminfotext.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace harvane {

QString shortBrowserVersion(const QString& version)
{
    // The closing class keeps a longer number from being cut: "3.65.1" gives nothing, not "3.6". A
    // failed match captures empty text, so no check is needed.
    static const QRegularExpression shortened(u"^(\\d\\.\\d)[\\.\\(]"_qs);
    return shortened.match(version).captured(1);
}

QString bluetoothStackName(const QString& description)
{
    // The first group is greedy, so of "A (B) (C)" the last parentheses count and "C" is returned.
    static const QRegularExpression vendor(u"^(\\D+) \\((\\D+)\\)$"_qs);
    const QRegularExpressionMatch match = vendor.match(description);
    return match.hasMatch() ? match.captured(2) : description;
}

QString bluetoothStackVersion(const QString& version)
{
    static const QRegularExpression build(u"(\\d+\\.\\d+\\.\\d+)\\.(\\d+)"_qs);
    const QRegularExpressionMatch match = build.match(version);
    if (!match.hasMatch())
        return QCoreApplication::translate(
                   "QellSystemInfoDialogThread", "[Version %1]",
                   "Argument 1 is the version number as a string. Part of the System "
                   "Information dialog.")
            .arg(version);
    const QString buildText =
        QCoreApplication::translate("QellSystemInfoDialogThread", "[Build: %1]",
                                    "Argument 1 is the build number. Part of the System "
                                    "Information dialog.")
            .arg(match.captured(2));
    return QCoreApplication::translate("QellSystemInfoDialogThread", "[Version: %1, %2]",
                                       "%1 is a version number, %2 the build text. Part of the "
                                       "System Information dialog.")
        .arg(match.captured(1), buildText);
}

} // namespace harvane
