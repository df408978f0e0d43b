#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace harvane {

namespace Ui {

/// The SMS browser's form: previous, the shown positions, next.
class SMSBrowserUI
{
public:
    void setupUi(QWidget* browser);

    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* prevButton = nullptr;
    QLabel* number = nullptr;
    QPushButton* nextButton = nullptr;
};

} // namespace Ui

/// The message pane's page control: it counts pages and asks the pane to move by one page; the
/// pane answers with the positions it shows ("4-6/7").
class QellASMSBrowser : public QWidget, public Ui::SMSBrowserUI
{
    Q_OBJECT

public:
    explicit QellASMSBrowser(QWidget* parent = nullptr);

    int page() const { return m_iPage; }
    int maximum() const { return m_iMax; }
    int step() const { return m_iStep; }

signals:
    void Sig_doNextSMS(int how_many);
    void Sig_doPrevSMS(int how_many);

public slots:
    void nextClicked();
    void prevClicked();
    void updateBrowseLabel(int idx1, int idx2, int total);
    void resizeStep(bool hasAddon);
    void init(int max_msg);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iPage = 0;
    int m_iMax = 0;
    int m_iStep = 3;
};

} // namespace harvane
