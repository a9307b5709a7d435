// SPDX-License-Identifier: MIT
#include "QtFormView.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "backends/qt/QtListWidget.h"
#include "backends/qt/QtText.h"
#include "platform/commands/MessageMap.h"
#include "resources/DialogTemplate.h"
#include "resources/DialogUnits.h"
#include "resources/ResourceIds.h"

namespace {

// The base units of the form's font.
DialogBaseUnits BaseUnits(const QFont& font) {
    // The average width is taken over all 52 letters, so one wide or narrow letter does not decide
    // the scale of the form.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{AverageCharWidthFromAlphabet(letters), metrics.height()};
}

// The label that names a control: the nearest label above it that overlaps it sideways.
const DialogControl* LabelOf(const DialogTemplate& form, const DialogControl& control) {
    // Positions are compared in dialog units, before any mapping. For a control at y 40, labels at
    // y 10 and y 28, each 8 high, end at 18 and 36, so both are above it; the one at 28 wins. Of
    // two labels at the same y, the earlier in the template stays. Without a match the result is
    // nullptr.
    const DialogControl* found = nullptr;
    for (const DialogControl& label : form.controls) {
        const bool above = label.y + label.cy <= control.y;
        // Edges that only touch do not overlap: a label from x 0 to 50 does not name a control
        // that starts at x 50.
        const bool overlaps = label.x < control.x + control.cx && control.x < label.x + label.cx;
        if (label.kind == ControlKind::Label && above && overlaps &&
            (found == nullptr || label.y > found->y)) {
            found = &label;
        }
    }
    return found;
}

bool IsReturn(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, which is masked out here; Return with Ctrl, Shift
    // or Alt is not taken.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

// Fixes the font and its base units first, since every control is mapped with them. Then it makes
// one widget for each template control, collecting the tab stops on the way, and links these once
// all of them exist.
QtFormView::QtFormView(const DialogTemplate& form, Clipboard* clipboard, Notify notify,
                       QWidget* parent)
    : QScrollArea(parent), m_form(new QWidget), m_notify(std::move(notify)) {
    // The template's "MS Sans Serif" 8 is the system's small sans-serif face.
    QFont font(QStringLiteral("Sans Serif"), form.pointSize);
    font.setStyleHint(QFont::SansSerif);
    m_form->setFont(font);
    const DialogBaseUnits base = BaseUnits(font);
    const DialogRect size = MapDialogControl(0, 0, form.cx, form.cy, base);
    m_form->setFixedSize(size.right, size.bottom);
    m_form->setAutoFillBackground(true);

    for (const DialogControl& c : form.controls) {
        const DialogRect r = MapDialogControl(c.x, c.y, c.cx, c.cy, base);
        QWidget* widget = nullptr;
        const auto id = static_cast<unsigned>(c.id);
        switch (c.kind) {
            case ControlKind::ComboBox: {
                auto* combo = new QComboBox(m_form);
                m_combos[c.id] = std::make_unique<QtComboBox>(combo, c.Has(style::CbsSort));
                // The template's height includes the drop-down list; the box itself is one
                // line high.
                combo->setGeometry(r.left, r.top, r.right - r.left, combo->sizeHint().height());
                // A mapped height of 120 pixels with a box 24 high gives 5 visible entries. The
                // inner max prevents a division by zero, the outer one keeps at least one entry.
                combo->setMaxVisibleItems(
                    std::max(1, (r.bottom - r.top) / std::max(1, combo->sizeHint().height())));
                // QComboBox sends activated only for a choice by the user, even of the entry
                // already chosen, so SetCurSel from the program causes no notification.
                QObject::connect(combo, &QComboBox::activated,
                                 [this, id](int) { m_notify(id, CBN_SELCHANGE); });
                // Return in a drop-down list acts as choosing its entry.
                combo->installEventFilter(this);
                // eventFilter looks up the watched widget here, so the filter and this entry
                // belong together.
                m_returnNotify[combo] = {id, CBN_SELCHANGE};
                widget = combo;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new QtListWidget(m_form);
                list->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
                m_lists[c.id] = std::make_unique<QtListBox>(
                    list,
                    MemoryListBox::Style{c.Has(style::LbsSort), c.Has(style::LbsExtendedSel)});
                // A list without this style reports neither a double-click nor Return.
                if (c.Has(style::LbsNotify)) {
                    QObject::connect(list, &QListWidget::itemDoubleClicked,
                                     [this, id](QListWidgetItem*) { m_notify(id, LBN_DBLCLK); });
                    // Return in the list does what a double-click does: opens the chosen
                    // folder of the Directories list, adds or removes the chosen files.
                    list->installEventFilter(this);
                    m_returnNotify[list] = {id, LBN_DBLCLK};
                }
                widget = list;
                break;
            }
            case ControlKind::PushButton: {
                auto* button = new QPushButton(ToQt(c.text), m_form);
                button->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
                // Return presses the focused push button, as in a dialog.
                button->setAutoDefault(true);
                QObject::connect(button, &QPushButton::clicked,
                                 [this, id] { m_notify(id, BN_CLICKED); });
                widget = button;
                break;
            }
            case ControlKind::Label:
            case ControlKind::Icon: {
                auto* label = new QLabel(ToQt(c.text), m_form);
                label->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                widget = label;
                break;
            }
            case ControlKind::EditBox: {
                // The form's one edit control is the Results box: read-only, not wrapping.
                auto* edit = new QtResultsView(m_form);
                edit->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
                // The tab stop is given in dialog units and needs the same horizontal scaling as
                // the controls.
                edit->SetTabStop(DialogUnitsToPixelsX(kDefaultEditTabStop, base));
                edit->setHorizontalScrollBarPolicy(c.Has(style::WsHScroll) ? Qt::ScrollBarAlwaysOn
                                                                           : Qt::ScrollBarAsNeeded);
                edit->setVerticalScrollBarPolicy(c.Has(style::WsVScroll) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAsNeeded);
                m_edits[c.id] = new QtEdit(edit, clipboard);
                widget = edit;
                break;
            }
        }
        // IDC_STATIC is the shared id of controls that are not looked up singly, so Control finds
        // nothing under it.
        if (c.id != IDC_STATIC) {
            m_widgets[c.id] = widget;
        }
        // A screen reader names a control by its label, a button by its own text.
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Icon) {
            const DialogControl* label = LabelOf(form, c);
            // A control with no label above it falls back to its own template text.
            widget->setAccessibleName(c.kind == ControlKind::PushButton || label == nullptr
                                          ? ToQt(c.text)
                                          : ToQt(label->text));
        }
        // The order of the controls in the template is the tab order. A control without this style
        // gets no focus from a click either.
        if (c.Has(style::WsTabStop)) {
            widget->setFocusPolicy(Qt::StrongFocus);
            m_tabOrder.push_back(widget);
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
    }
    // Each call places one widget after its predecessor, so the pairs must run from front to back.
    // With fewer than two tab stops there is nothing to link.
    for (std::size_t i = 1; i < m_tabOrder.size(); ++i) {
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
    }
    // m_form was made without a parent; from here the scroll area owns it.
    setWidget(m_form);
    // The form keeps its fixed size, so a smaller frame brings scroll bars instead of squeezing
    // it.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    // The scroll area around the form is no tab stop of its own: the tab cycle is the
    // template's.
    setFocusPolicy(Qt::NoFocus);
}

void QtFormView::FocusFirstControl() {
    if (!m_tabOrder.empty()) {
        m_tabOrder.front()->setFocus(Qt::TabFocusReason);
    }
}

bool QtFormView::HasFocusedControl() const {
    // This is the form's remembered focus child, which Qt keeps even while the window is inactive.
    // The framework can therefore ask on activation whether the focus needs restoring.
    const QWidget* focus = m_form->focusWidget();
    return focus != nullptr &&
           std::find(m_tabOrder.begin(), m_tabOrder.end(), focus) != m_tabOrder.end();
}

bool QtFormView::eventFilter(QObject* watched, QEvent* event) {
    if (IsReturn(event)) {
        const auto it = m_returnNotify.find(watched);
        if (it != m_returnNotify.end()) {
            m_notify(it->second.first, it->second.second);
            // Taken here, so the widget does not also act on the same Return.
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

QtFormView::~QtFormView() = default;

// Each kind of control has its own map, so the id of another kind gives nullptr, as an unknown id
// does. The form keeps ownership of what it returns.
ListBoxBackend* QtFormView::FindListBox(int id) {
    const auto it = m_lists.find(id);
    return it != m_lists.end() ? it->second.get() : nullptr;
}

ComboBoxBackend* QtFormView::FindComboBox(int id) {
    const auto it = m_combos.find(id);
    return it != m_combos.end() ? it->second.get() : nullptr;
}

EditBackend* QtFormView::FindEdit(int id) {
    const auto it = m_edits.find(id);
    return it != m_edits.end() ? it->second : nullptr;
}

// Unlike the finders above, this covers every kind of control, push buttons included.
QWidget* QtFormView::Control(int id) const {
    const auto it = m_widgets.find(id);
    return it != m_widgets.end() ? it->second : nullptr;
}

// The framework calls this after a command, so new text shows without waiting for the queued Sync.
// An edit with no pending change returns at once, and the queued call then finds nothing left to
// do.
void QtFormView::SyncEdits() {
    for (auto& [id, edit] : m_edits) {
        edit->Sync();
    }
}
