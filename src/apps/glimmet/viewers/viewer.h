#pragma once

// A program that shows what the last transfer copied. Each kind is one class; the per-phone
// record owns one of each and drops those that are not installed.

#include <QString>

namespace glimmet {

class CViewer
{
public:
    virtual ~CViewer() = default;
    Q_DISABLE_COPY_MOVE(CViewer)

    virtual void SetSpareText(const QString& text) { m_spareText = text; }
    /// Starts the viewer on the files of the last transfer; false when nothing could be started.
    virtual bool Launch(const QString& targetFolder, const QString& logFolder);
    virtual bool IsAvailable() = 0;
    /// Prepares the file that the viewer is given; false when there is nothing to show.
    virtual bool PrepareFile(const QString& targetFolder, const QString& logFolder);

    /// Whether a viewer is given the file: a picture or a video.
    static bool IsListedFile(const QString& name);

    int Number() const { return m_number; }
    const QString& DisplayName() const { return m_displayName; }
    const QString& Program() const { return m_program; }
    const QString& FileArgument() const { return m_fileArgument; }
    int ListIndex() const { return m_listIndex; }
    void SetListIndex(int index) { m_listIndex = index; }

protected:
    explicit CViewer(int number)
        : m_number(number)
    {}

    /// The program of a registered open command: a command with "%" loses its last argument,
    /// and the path its quotes.
    static QString programOfCommand(const QString& command);
    /// Starts the program with these arguments, without a shell.
    static bool start(const QString& program, const QStringList& arguments);

    QString m_displayName;
    QString m_program;
    QString m_fileArgument;
    QString m_spareText;
    QString m_argumentPrefix;

private:
    int m_number;
    int m_listIndex = 0;
};

} // namespace glimmet
