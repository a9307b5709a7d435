// SPDX-License-Identifier: MIT
#include "QtFramework.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include "backends/qt/QtCursorHost.h"
#include "backends/qt/QtDialogHost.h"
#include "backends/qt/QtFormView.h"
#include "backends/qt/QtLockKeys.h"
#include "backends/qt/QtMainWindow.h"
#include "backends/qt/QtPrintHost.h"
#include "backends/qt/QtPrompts.h"
#include "platform/commands/CommandIds.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/FormView.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/UserPrompts.h"
#include "platform/settings/RecentFileList.h"
#include "resources/Accelerators.h"
#include "resources/DialogTemplate.h"

namespace {

// The Qt key of a virtual-key code of the accelerator table.
int QtKey(unsigned virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return Qt::Key_A + static_cast<int>(virtualKey - 'A');
    }
    switch (virtualKey) {
        case VK_INSERT:
            return Qt::Key_Insert;
        case VK_F6:
            return Qt::Key_F6;
        default:
            return 0;
    }
}

QColor FromRgb(unsigned rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

QtFramework::QtFramework(CWinApp& app)
    : m_app(app),
      m_readLockKeys(ReadLockKeys),
      m_pump(app, {[this] { QTimer::singleShot(0, this, [this] { m_pump.RunPosted(); }); },
                   [this] { AfterCommand(); }}) {
    m_app.SetWindowFactory(this);
    qApp->installEventFilter(this);
}

QtFramework::~QtFramework() {
    qApp->removeEventFilter(this);
    UserPrompts::Install(nullptr);
    DialogHost::Install(nullptr);
    PrintHost::Install(nullptr);
    m_app.SetWindowFactory(nullptr);
    delete m_mainWindow;
}

bool QtFramework::Start() {
    return m_app.InitInstance() && m_app.GetMainFrame() != nullptr;
}

int QtFramework::Run() {
    if (!Start()) {
        return 1;
    }
    return QApplication::exec();
}

bool QtFramework::CreateFrameWindow(CFrameWnd& frame) {
    FrameHooks hooks = FrameHooks::For(m_app, m_pump);
    hooks.close = [this] {
        if (!m_app.CanCloseFrame()) {
            return false;
        }
        // The frame, the view and the document go once the window has closed.
        QTimer::singleShot(0, this, [this] {
            m_app.OnFrameClosed();
            if (m_mainWindow != nullptr) {
                m_mainWindow->deleteLater();
                m_mainWindow = nullptr;
                m_formView = nullptr;
            }
        });
        return true;
    };
    m_mainWindow = new QtMainWindow(std::move(hooks));
    frame.SetHost(m_mainWindow);
    m_prompts = std::make_unique<QtPrompts>(m_mainWindow);
    UserPrompts::Install(m_prompts.get());
    m_dialogs = std::make_unique<QtDialogHost>(m_mainWindow);
    DialogHost::Install(m_dialogs.get());
    m_printer = std::make_unique<QtPrintHost>(
        m_mainWindow,
        QtPrintHost::PreviewPages{[this] { return m_app.GetPreviewPages(); },
                                  [this](int pages) { m_app.SetPreviewPages(pages); }});
    PrintHost::Install(m_printer.get());
    return true;
}

bool QtFramework::CreateViewWindow(CFrameWnd&, CFormView& view) {
    const DialogTemplate* form = FindDialogTemplate(view.GetTemplateId());
    if (form == nullptr || m_mainWindow == nullptr) {
        return false;
    }
    m_formView = new QtFormView(*form, &m_clipboard,
                                [this](unsigned id, unsigned code) { Notify(id, code); });
    m_mainWindow->setCentralWidget(m_formView);
    m_cursorHost = std::make_unique<QtCursorHost>(m_formView);
    view.SetControlSite(m_formView);
    view.SetCursorHost(m_cursorHost.get());
    return true;
}

void QtFramework::ShowFrameWindow(CFrameWnd&) {
    // The system's default size: room for the whole form where the screen allows it. Where
    // it does not (a small screen, a large scale factor), the window takes the screen's
    // available area, less room for the window manager's frame, and the form scrolls.
    const QSize wanted =
        m_mainWindow->sizeHint().expandedTo(m_formView->form()->size() + QSize(24, 120));
    QSize size = wanted;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize decoration(16, 48);
        size = wanted.boundedTo((area.size() - decoration).expandedTo(QSize(1, 1)));
        if (size != wanted) {
            m_mainWindow->move(area.topLeft());
        }
    }
    m_mainWindow->resize(size);
    m_mainWindow->UpdateCommandStates();
    // A dialog-style form: its first tab stop has the focus when the window appears.
    if (m_formView != nullptr) {
        m_formView->FocusFirstControl();
    }
    m_mainWindow->show();
    ReadLockState();
}

void QtFramework::CloseFrameWindow() {
    if (m_mainWindow != nullptr) {
        m_mainWindow->close();
    }
}

void QtFramework::SetDialogColors(unsigned background, unsigned text) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, FromRgb(background));
    palette.setColor(QPalette::WindowText, FromRgb(text));
    palette.setColor(QPalette::Button, FromRgb(background));
    QApplication::setPalette(palette);
}

void QtFramework::Command(unsigned id) {
    m_pump.Command(id);
}

void QtFramework::Notify(unsigned id, unsigned code) {
    m_pump.Notify(id, code);
}

void QtFramework::AfterCommand() {
    if (m_formView != nullptr) {
        m_formView->SyncEdits();
    }
    if (m_pump.Depth() == 0 && m_cursorHost != nullptr && m_cursorHost->TakeWaitShown()) {
        DropWaitingInput();
    }
    if (m_mainWindow != nullptr) {
        m_mainWindow->UpdateCommandStates();
    }
}

void QtFramework::DropWaitingInput() {
    if (m_droppingInput) {
        return;
    }
    m_droppingInput = true;
    // The clicks and keys posted or read from the window system while the command ran; what
    // else waits (painting, the Results box's text) is delivered as it comes.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_droppingInput = false;
}

bool QtFramework::TranslateAccelerator(QKeyEvent* key) {
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Ctrl+Q, the Linux desktop's key for quitting: File > Exit, with its save question.
    if (key->key() == Qt::Key_Q && mods == Qt::ControlModifier) {
        if (key->type() == QEvent::KeyPress) {
            Command(ID_APP_EXIT);
        }
        return true;
    }
    for (const Accelerator& a : GetAccelerators()) {
        Qt::KeyboardModifiers wanted;
        if (a.control) {
            wanted |= Qt::ControlModifier;
        }
        if (a.shift) {
            wanted |= Qt::ShiftModifier;
        }
        if (key->key() == QtKey(a.virtualKey) && mods == wanted) {
            if (key->type() == QEvent::KeyPress) {
                Command(a.command);
            }
            return true;
        }
    }
    return false;
}

void QtFramework::SetLockKeyReader(std::function<std::optional<LockKeyState>()> reader) {
    m_readLockKeys = std::move(reader);
}

void QtFramework::ReadLockState() {
    if (m_mainWindow == nullptr || !m_readLockKeys) {
        return;
    }
    if (const std::optional<LockKeyState> state = m_readLockKeys()) {
        m_mainWindow->SetLockState(ID_INDICATOR_CAPS, state->caps);
        m_mainWindow->SetLockState(ID_INDICATOR_NUM, state->num);
        m_mainWindow->SetLockState(ID_INDICATOR_SCRL, state->scroll);
    }
}

void QtFramework::TrackLockKeys(QKeyEvent* key) {
    if (m_mainWindow == nullptr || key->type() != QEvent::KeyPress || key->isAutoRepeat()) {
        return;
    }

    const std::pair<int, unsigned> locks[] = {{Qt::Key_CapsLock, ID_INDICATOR_CAPS},
                                              {Qt::Key_NumLock, ID_INDICATOR_NUM},
                                              {Qt::Key_ScrollLock, ID_INDICATOR_SCRL}};
    for (const auto& [qtKey, indicator] : locks) {
        if (key->key() == qtKey) {
            const QLabel* label = m_mainWindow->indicator(indicator);
            m_mainWindow->SetLockState(indicator, label != nullptr && label->text().isEmpty());
            return;
        }
    }
    // On X11 the key's state tells the Caps Lock (LockMask) and Num Lock (Mod2Mask) locks.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const quint32 state = key->nativeModifiers();
        m_mainWindow->SetLockState(ID_INDICATOR_CAPS, (state & 0x02) != 0);
        m_mainWindow->SetLockState(ID_INDICATOR_NUM, (state & 0x10) != 0);
    }
}

bool QtFramework::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (m_droppingInput) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                return true;
            default:
                break;
        }
    }
    if (type == QEvent::WindowActivate && watched == m_mainWindow && m_mainWindow != nullptr) {
        // Activated again (also when a modal box has closed): the lock keys may have changed
        // elsewhere, and the form takes the focus back.
        ReadLockState();
        if (m_formView != nullptr && !m_formView->HasFocusedControl()) {
            m_formView->FocusFirstControl();
        }
    }
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && m_mainWindow != nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // The frame's accelerators, before the control with the focus sees the key; not while
        // a modal box or a menu has the keyboard.
        const bool inFrame = widget != nullptr && widget->window() == m_mainWindow &&
                             QApplication::activeModalWidget() == nullptr &&
                             QApplication::activePopupWidget() == nullptr;
        if (inFrame) {
            // A key that no widget takes passes here again on its way up to the window: only
            // its first receiver counts.
            const bool passingUp = event == m_lastKeyEvent && m_lastKeyReceiver != nullptr &&
                                   widget->isAncestorOf(m_lastKeyReceiver);
            if (!passingUp) {
                TrackLockKeys(key);
            }
            m_lastKeyEvent = event;
            m_lastKeyReceiver = widget;
            if (TranslateAccelerator(key)) {
                if (type == QEvent::ShortcutOverride) {
                    event->accept();  // the key comes as a key press, which is taken here
                }
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
