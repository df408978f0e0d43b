#pragma once

#include "flickwell/window/trevikwindow.h"

#include <gtest/gtest.h>

namespace flickwell {

/// The main window of a user who has chosen both folders and dismissed the routine notices.
class Window : public testing::Test
{
protected:
    void SetUp() override;

    /// Shows a new window, and waits for its collection.
    void open();
    void waitForCollection();
    void scan();
    /// Makes a clip in the scan folder.
    QString addClip(const QString& name, double seconds = 1);
    QStringList scannedNames() const;
    QAction* menuAction(const QString& name) const;
    void trigger(const char* action);
    Ui::TrevikClass& ui() { return window->ui; }

    /// Presses a button of the next message, noting its texts.
    void answerMessage(bool ok);

    QString scanFolder;
    QString collectionFolder;
    QStringList messages;
    std::unique_ptr<CTrevikWindow> window;
};

} // namespace flickwell
