#pragma once

#include "quenlo2/progress/synchprogressimpl.h"

#include "syncmodel/progress/progressrelay.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace syncmodel {
class ISynchProgress3;
}

namespace quenlo2 {

class CSimpleDlg;
class IProgressWindow;

/// The progress sink that every engine of a run reports to. It shows the run in the main
/// window, asks the user, keeps the run's log and writes it at the end, answers the cancel
/// query, and passes the progress on to an automation client's own sink when one was handed in.
/// GUI thread only: engines on other threads reach it through syncmodel::CProgressOnThread.
class CQuenlo2DlgAutoProxy2 : public syncmodel::CProgressRelay, public CSynchProgressImpl
{
public:
    CQuenlo2DlgAutoProxy2();
    ~CQuenlo2DlgAutoProxy2() override;

    /// The first sink made in the process, until it is destroyed; the main window clears its
    /// window through it when it closes.
    static CQuenlo2DlgAutoProxy2* FirstSink();
    void ClearMainWindow() { m_mainWindow = nullptr; }
    /// An automation client's own sink, attached at the next Init.
    void SetClientSink(platform::ComponentPtr<IProgress3> sink);

    void ShowText(const QString& text) override;

    std::int32_t Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                      const QString& title) override;
    std::int32_t Term() override;
    void Clear(const QString& text) override;
    void SetRange(std::int16_t low, std::int16_t high) override;
    void SetValue(std::int16_t value) override;
    bool Aborted() override;
    std::int16_t Report(const QString& text, const QString& heading, std::int16_t style,
                        bool beep) override;
    std::int32_t Log(const QString& text, const QString& title, std::int16_t level) override;
    std::int32_t GetParentWnd() override;
    std::int32_t SetMaxStages(std::int16_t count) override;
    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override;
    std::int32_t Abort() override;
    std::int32_t ShowComplete() override;
    std::int32_t Term2() override;
    std::int32_t Query(const QString& line1, const QString& line2, const QString& caption,
                       const QString& option1, const QString& option2, const QString& option3,
                       const QString& option4, const QString& option5, std::int16_t style,
                       bool flag) override;
    std::int32_t SetStageText(std::int16_t stage, const QString& text) override;
    std::int32_t SetStageRange(std::int16_t stage, std::int16_t minimum,
                               std::int16_t maximum) override;
    std::int32_t SetStageValue(std::int16_t stage, std::int16_t value) override;
    std::int32_t SetStageComplete(std::int16_t stage) override;
    std::int32_t SetFriendlyName(std::int16_t side, std::int16_t types,
                                 const QString& name) override;
    QString GetFriendlyName(std::int16_t side, std::int16_t type) override;

    /// The completion texts of a log: the caption and the line under it.
    static std::pair<QString, QString> CompletionTexts(logml::CLogObjectPtrArray& log);
    /// The texts that end a run which the user, the client or an engine stopped.
    static std::pair<QString, QString> StoppedTexts();
    /// The small progress window of the run, or null.
    CSimpleDlg* simpleDialog() const { return m_simpleDialog.get(); }

private:
    bool usesMainWindow() const;
    void showPendingText();
    void stopTextTimer();
    void attachClientSink();
    QString answerName(std::int16_t answer) const;
    void showSimpleDialog();
    void closeSimpleDialog();
    /// Adds the entry, as LogEx does for the engines, without taking it for theirs.
    void addEntry(std::int16_t type, std::int32_t number1, std::int32_t number2,
                  std::int32_t number3, const QString& title, const QString& text1,
                  const QString& text2);
    /// Logs what a warning box shows.
    void logShownWarning(const QString& caption, const QString& message);

    IProgressWindow* m_mainWindow = nullptr;
    platform::ComponentPtr<IProgress3> m_clientStream;
    std::unique_ptr<syncmodel::ISynchProgress3> m_clientSink;
    /// Only between Init and Term of a run without the main window.
    std::unique_ptr<CSimpleDlg> m_simpleDialog;
    /// Whether the last warning or change that the run logged is a failure that an engine
    /// logged itself, which a box that follows it shows.
    bool m_bWarningToldLast = false;
};

} // namespace quenlo2
