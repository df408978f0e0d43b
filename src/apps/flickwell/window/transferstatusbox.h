#pragma once

#include <QObject>

namespace flickwell {

class CTaskManager;

namespace Ui {
class TrevikClass;
}

/// Lets the left panel's transfer box follow the task queue, which owns it.
class TransferStatusBox : public QObject
{
    Q_OBJECT

public:
    TransferStatusBox(Ui::TrevikClass& form, CTaskManager* queue);

    void showNoTransfers();
    void showTransferProgress(const QString& text, bool resetBar);
    void UpdateTransfersCounter();

private:
    void taskChanged(bool resetProgressBar);
    void updateConvertProgressSlot(int percent);
    void updateCopyProgressSlot(int percent);
    void SetStatusFailed();

    Ui::TrevikClass& ui;
    CTaskManager* const m_queue;
};

} // namespace flickwell
