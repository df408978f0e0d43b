#pragma once

#include "viewapi/browsercontrol.h"

/// Opens the suite's help book: the one in the machine's language, or else the English one.
class CHTMLHelpBrowser : public IBrowserControl
{
public:
    /// The command whose `data` is the number of the topic.
    static constexpr int kShowContext = 0x0F;

    CHTMLHelpBrowser();

    /// `topic` names a page, such as "/6000.html".
    void showHelp(QString topic, int command, int data) override;

private:
    QString m_book;
};
