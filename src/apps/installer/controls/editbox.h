#pragma once

#include "installer/controls/windowbase.h"

class QLineEdit;

namespace installer {

/// A line of text that the user edits, such as the destination folder.
class CEditBox : public CWindowBase
{
    Q_OBJECT

public:
    CEditBox(CWindowBase* parent, int controlId);

    void SetText(const QString& text) override;
    QString GetText() const;
    QLineEdit* Edit() const { return m_edit; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* m_edit;
};

} // namespace installer
