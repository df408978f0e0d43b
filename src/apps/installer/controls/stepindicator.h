#pragma once

#include <QPainter>
#include <QString>

namespace installer {

class CInstallerResources;

/// Where the wizard stands: "Step 2 of 6" over a bar of one segment a step. It has no window;
/// the pages draw it.
class CStepIndicator
{
public:
    explicit CStepIndicator(CInstallerResources* resources);

    void SetCount(int count) { m_count = count; }
    void SetCurrent(int current) { m_current = current; }
    void Clear() { m_current = 0; }
    void Next() { ++m_current; }
    void Back() { --m_current; }
    int GetCurrent() const { return m_current; }
    int GetCount() const { return m_count; }

    int GetWidth() const;
    /// The English text for screen readers.
    QString GetText() const;
    /// The label as the user reads it.
    QString GetLabel() const;
    void Draw(QPainter& painter, int x, int y) const;

private:
    int m_current = 0;
    int m_count = 0;
    CInstallerResources* m_resources;
};

/// The indicator of the installer's window, or null before its skin is loaded.
CStepIndicator* GetStepIndicator();

} // namespace installer
