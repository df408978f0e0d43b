#pragma once

#include <QObject>

/// A plug-in that has pages in the preferences dialog.
class IPreferences
{
public:
    virtual ~IPreferences() = default;

    /// The id of the page at `index`, from 0 to `getSheetCount() - 1`.
    virtual qint32 getPropertySheet(int index) = 0;
    virtual int getSheetCount() = 0;
};

Q_DECLARE_INTERFACE(IPreferences, "com.Kavrel.Quilvra.IPreferences/1.0")
