#include "windows/ModalForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

QPoint CentredPosition(QSize Size, QRect Available)
{
    return {Available.left() + std::max(0, (Available.width() - Size.width()) / 2),
            Available.top() + std::max(0, (Available.height() - Size.height()) / 2)};
}

TModalForm::TModalForm(QWidget* Parent, Qt::WindowFlags Flags)
    : QWidget(Parent, (Flags & Qt::WindowType_Mask) != 0 ? Flags : Flags | Qt::Dialog)
{
    setWindowModality(Qt::ApplicationModal);
}

TModalForm::~TModalForm() = default;

void TModalForm::MakeControls()
{
    if (Made)
        return;
    Made = true;
    CreateControls();
}

int TModalForm::ShowModal()
{
    MakeControls();
    if (!ShownBefore) {
        if (const QScreen* Screen = QGuiApplication::primaryScreen())
            move(CentredPosition(size(), Screen->availableGeometry()));
    }
    // The window that was active gets the activation back when the showing ends.
    if (QWidget* Active = QApplication::activeWindow(); Active && Active != this)
        Owner = Active;
    QWidget* Focus = LastFocus;
    if (!Focus || !Focus->isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        Focus = nextInFocusChain();
        while (Focus && Focus != this && !(Focus->focusPolicy() & Qt::TabFocus))
            Focus = Focus->nextInFocusChain();
    }
    // Setting the focus before the showing only records it; the window system moves it there when the
    // window becomes active, and that is no focus entry.
    if (Focus && Focus != this)
        Focus->setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
    if (!ShownBefore && Focus && Focus != this)
        FirstFocusEntered(Focus);
    ShownBefore = true;

    // Whatever the showing itself did, the window now waits for input.
    Result = mrNone;
    QEventLoop Showing;
    Loop = &Showing;
    Showing.exec(QEventLoop::DialogExec);
    Loop = nullptr;

    LastFocus = focusWidget();
    hide();
    if (Owner && Owner->isVisible()) {
        // At once, as the window system would: the command goes on in its own window, and a showing
        // that follows starts from that window being active.
        Owner->activateWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return Result;
}

void TModalForm::SetModalResult(int Value)
{
    Result = Value;
    if (Loop && Result != mrNone)
        Loop->quit();
}

void TModalForm::Close()
{
    if (Loop) {
        if (Result == mrNone)
            SetModalResult(mrCancel);
        return;
    }
    hide();
}

void TModalForm::SetButtonResult(QPushButton* Button, int Value)
{
    connect(Button, &QPushButton::clicked, this, [this, Value] { SetModalResult(Value); });
}

void TModalForm::SetDefaultButton(QPushButton* Default)
{
    PressedByEnter = Default;
}

void TModalForm::SetCancelButton(QPushButton* Cancel)
{
    PressedByEsc = Cancel;
}

void TModalForm::FirstFocusEntered(QWidget*) {}

void TModalForm::keyPressEvent(QKeyEvent* Event)
{
    // Keys reach here when the control holding the focus has not taken them.
    const bool NoModifiers = (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (NoModifiers && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
        auto* Focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* Pressed = Focused ? Focused : PressedByEnter;
        if (Pressed && Pressed->isEnabled()) {
            Pressed->click();
            return;
        }
    }
    if (NoModifiers && Event->key() == Qt::Key_Escape && PressedByEsc && PressedByEsc->isEnabled()) {
        PressedByEsc->click();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TModalForm::closeEvent(QCloseEvent* Event)
{
    if (Loop) {
        // The showing hides the window itself once its loop has ended.
        Event->ignore();
        Close();
        return;
    }
    QWidget::closeEvent(Event);
}
