#pragma once

#include "corbane/wizard/sliderwidget.h"
#include "platform/export.h"

#include <QDialog>
#include <QMap>

class CStepProgressBar;
class QBoxLayout;
class QLabel;
class QPushButton;

/// A frameless wizard whose pages slide in.
///
/// The pages stay the caller's, and so does their order: the wizard reports Help, Back and Next,
/// closes on Cancel, and slides to whatever page it is told.
class KAVREL_EXPORT CCommonWizardDialog : public QDialog
{
    Q_OBJECT

public:
    enum WizardButton { Help = 1, Next = 2, Back = 4, Cancel = 8 };
    Q_ENUM(WizardButton)
    Q_DECLARE_FLAGS(WizardButtons, WizardButton)

    explicit CCommonWizardDialog(WizardButtons buttons = {Help, Next, Back, Cancel},
                                 QWidget* parent = nullptr);
    ~CCommonWizardDialog() override;

    void setHeading(const QString& text);
    QString heading() const;
    void setHeadingFont(const QFont& font);
    void setProgressbarLabel(const QString& text);
    QString progressbarLabel() const;
    void setProgressbarFont(const QFont& font);

    void setProgressbarSteps(int step, int count);
    int step() const;
    int stepCount() const;

    /// Shows the page at once.
    void setWidget(QWidget* page);
    /// False when the slide is refused, or queued behind another.
    bool slideToWidget(QWidget* page, bool forward);
    bool slidingNow() const;
    void setSlidingMode(CSliderWidget::SlidingMode mode);
    /// For both the pages and the step bar.
    void setSlidingTime(int milliseconds);
    /// Gives the current page back to its previous parent.
    void resetWizard();

    /// Null for a button that was not asked for; the other button functions ignore such a button.
    QPushButton* wizardButton(WizardButton button) const;
    QString buttonToolTip(WizardButton button) const;
    QString nextTooltip() const { return buttonToolTip(Next); }
    QString backTooltip() const { return buttonToolTip(Back); }
    QString helpTooltip() const { return buttonToolTip(Help); }

public slots:
    void onCurrentStepChange(qint32 step);
    void onStepCountChange(qint32 steps);
    void onEnableButton(CCommonWizardDialog::WizardButton button, bool enable);
    void onEnableNext(bool enable) { onEnableButton(Next, enable); }
    void onEnableBack(bool enable) { onEnableButton(Back, enable); }
    void onButtonToolTip(CCommonWizardDialog::WizardButton button, const QString& text);
    void onNextTooltip(const QString& text) { onButtonToolTip(Next, text); }
    void onBackTooltip(const QString& text) { onButtonToolTip(Back, text); }
    void onHelpTooltip(const QString& text) { onButtonToolTip(Help, text); }

signals:
    void nextButton_clicked();
    void backButton_clicked();
    void helpButton_clicked();
    void clicked(int id);
    void slideBegin();
    void slideComplete();
    void MouseOverNext();
    void MouseOverBack();
    /// Also emitted over Cancel.
    void MouseOverHelp();
    void MouseHover(CCommonWizardDialog::WizardButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createToolBar();
    QWidget* createHeading();
    QWidget* createPageFrame();
    QWidget* createButtonRow(WizardButtons buttons);
    void addButton(WizardButton id, const char* text, QBoxLayout* row);
    void onClicked(WizardButton id);
    void reportHover(const QPushButton* button);

    QLabel* m_stepLabel = nullptr;
    QLabel* m_headingLabel = nullptr;
    CStepProgressBar* m_stepBar = nullptr;
    CSliderWidget* m_slider = nullptr;
    QMap<WizardButton, QPushButton*> m_buttons;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CCommonWizardDialog::WizardButtons)
