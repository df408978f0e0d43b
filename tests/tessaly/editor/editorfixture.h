#pragma once

#include "corbane/dialogs/commonmessagebox.h"
#include "editorphone.h"
#include "tessaly/editor/mee.h"
#include "tessaly/editor/meeform.h"

#include <QSize>

#include <gtest/gtest.h>

#include <memory>

namespace editortest {

/// Answers the next message box with `answer` and keeps its labels' texts, joined by line breaks.
void answerBox(CCommonMessageBox::StandardButton answer, QStringList* texts = nullptr);

/// An editor over a virtual phone, shown as the workspace shows it: with its style and the
/// view's pictures.
class EditorFixture : public testing::Test
{
protected:
    /// `cards` are the phone's contacts; `openingSize`, when valid, the editor's size on opening.
    explicit EditorFixture(const QByteArray& cards = {}, QSize openingSize = {});

    void SetUp() override;
    void TearDown() override;

    /// Opens `message` in a new editor and waits for the read of the contacts that opening starts.
    CMEE& open(AMessage* message, int creationMode = 0);

    const CMEE_Form& form() const { return editor->form(); }

    EditorPhone phone;
    std::unique_ptr<CMEE> editor;

private:
    QSize m_openingSize;
};

} // namespace editortest
