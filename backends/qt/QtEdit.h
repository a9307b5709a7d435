// SPDX-License-Identifier: MIT
// QtEdit: the Results box backend over a QtResultsView. The text, the selection and the line
// index live in an in-memory edit control, which the view paints from; the view takes a
// change of the text once the command that made it has ended (no message is processed while
// a command runs, so the pieces of a counting run are shown together, and appending stays
// linear).
#pragma once

#include <QObject>

#include "backends/qt/QtResultsView.h"

#include "platform/controls/MemoryEdit.h"

class QtEdit : public QObject, public EditBackend {
    Q_OBJECT
  public:
    QtEdit(QtResultsView* widget, Clipboard* clipboard);

    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override { return m_model.GetWindowText(); }
    int GetLineCount() const override { return m_model.GetLineCount(); }
    int GetLine(int index, char* buffer) const override { return m_model.GetLine(index, buffer); }
    void SetSel(int start, int end, bool noScroll) override;
    void ScrollCaret() override;
    void ReplaceSel(std::string_view text, bool canUndo) override;
    void Copy() override { m_model.Copy(); }

    QtResultsView* widget() const { return m_widget; }
    const MemoryEdit& model() const { return m_model; }
    // Shows the model's text now, if it changed.
    void Sync();

  private:
    void Changed();

    QtResultsView* m_widget;
    MemoryEdit m_model;
    bool m_pending = false;
    bool m_scrollToCaret = false;
};
