// SPDX-License-Identifier: MIT
// QtFormView: a form view's window: the controls of its dialog template made as Qt widgets at
// their places in dialog units (mapped through the form's 8-point sans-serif font), in tab
// order, inside a scroll area so the form scrolls when the frame is smaller than it. It is
// the view's ControlSite, and it passes the controls' notifications on by number. Like a
// dialog, it gives its first tab stop the focus, and Return presses the focused button.
#pragma once

#include <QScrollArea>
#include <functional>
#include <map>
#include <memory>

#include "backends/qt/QtComboBox.h"
#include "backends/qt/QtEdit.h"
#include "backends/qt/QtListBox.h"
#include "platform/framework/DataExchange.h"

struct DialogTemplate;
class Clipboard;

class QtFormView : public QScrollArea, public ControlSite {
    Q_OBJECT
  public:
    // `notify` receives (control id, notification code) for every notification.
    using Notify = std::function<void(unsigned id, unsigned code)>;

    QtFormView(const DialogTemplate& form, Clipboard* clipboard, Notify notify,
               QWidget* parent = nullptr);
    ~QtFormView() override;

    ListBoxBackend* FindListBox(int id) override;
    ComboBoxBackend* FindComboBox(int id) override;
    EditBackend* FindEdit(int id) override;

    // The widget of control `id`, or nullptr.
    QWidget* Control(int id) const;
    QWidget* form() const { return m_form; }
    // The controls that take the focus, in tab order.
    const std::vector<QWidget*>& tabOrder() const { return m_tabOrder; }
    // Shows the text of every edit control whose model changed.
    void SyncEdits();
    // Gives the first tab stop the focus, as a dialog-style form does when it appears.
    void FocusFirstControl();
    // True when one of the form's tab stops is the focus within the window.
    bool HasFocusedControl() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_form;
    Notify m_notify;
    std::map<int, QWidget*> m_widgets;
    std::map<int, std::unique_ptr<QtListBox>> m_lists;
    std::map<int, std::unique_ptr<QtComboBox>> m_combos;
    std::map<int, QtEdit*> m_edits;  // owned by their widgets
    std::vector<QWidget*> m_tabOrder;
    // The notification that Return sends from a control: (control id, code).
    std::map<QObject*, std::pair<unsigned, unsigned>> m_returnNotify;
};
