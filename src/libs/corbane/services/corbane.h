#pragma once

#include "platform/export.h"

#include <QRegularExpression>
#include <QString>

class QWidget;

/// What the library as a whole offers to the programs that link it. The plug-in's name and the
/// registry keys follow from the application's organisation name, so set that first.
class KAVREL_EXPORT CCorbane
{
public:
    CCorbane() = delete;

    /// Makes the images below ":/Resources/" available for the rest of the process. Returns 0, also
    /// when they already are, or -1 when the graphics plug-in cannot be loaded.
    static int loadResources();

    // The host program calls each of these once, at its start and before its end.
    static void registerGlobals();
    static void unregisterGlobals();

    /// Opens the suite's help at the topic, or at its start page when there is no such topic, and
    /// tells the user when no program could show it.
    static void showHelp(QWidget* owner, int topicId);

    /// The code of the user interface's language; "eng" unless another is set.
    static QString GetLanguage();
};

namespace corbane {

/// The setting that says whether a contact's first name comes first.
inline constexpr char kNameOrderKey[] = "NameOrder";

/// Opens the help `book` at `topic`, or at its start page when it has no such topic, and tells the
/// user in a box over `owner` when no program could show it. False when there is no such book.
KAVREL_EXPORT bool showHelpBook(QWidget* owner, const QString& book, int topic);

/// Matches, as a whole, every text that has none of the characters < > | " \ / : * ?
KAVREL_EXPORT const QRegularExpression& fileNamePattern();

} // namespace corbane
