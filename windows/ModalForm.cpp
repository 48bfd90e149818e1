#include "windows/ModalForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

QPoint CentredPosition(QSize Size, QRect Available)
{
    return {Available.left() + std::max(0, (Available.width() - Size.width()) / 2),
            Available.top() + std::max(0, (Available.height() - Size.height()) / 2)};
}

TModalForm::TModalForm(QWidget* Parent, Qt::WindowFlags Flags) : QDialog(Parent, Flags)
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
    // Qt makes a dialog's buttons default ones as they take the focus, and draws them so.
    for (QPushButton* Button : findChildren<QPushButton*>())
        Button->setAutoDefault(false);
}

int TModalForm::exec()
{
    MakeControls();
    // Moved, the window is not placed again by QDialog, which would centre it over its parent.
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
    // While QDialog shows the window, the window itself holds the focus: QDialog hands the control that
    // holds it a focus event "by Tab", which would be a focus entry and would select a field's text.
    setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
    // Before the window is active this only records the control; the window system moves the focus there
    // when the window becomes active, and that is no focus entry.
    if (Focus && Focus != this)
        Focus->setFocus(Qt::OtherFocusReason);
    if (!ShownBefore && Focus && Focus != this)
        FirstFocusEntered(Focus);
    ShownBefore = true;

    // Shown already, and closed already when the first focus entry closed it: QDialog::exec then returns
    // at once with that result.
    const int Result = isVisible() ? QDialog::exec() : result();

    if (Owner && Owner->isVisible()) {
        // At once, as the window system would: the command goes on in its own window, and a showing
        // that follows starts from that window being active.
        Owner->activateWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return Result;
}

void TModalForm::done(int Result)
{
    if (isVisible())
        LastFocus = focusWidget();
    QDialog::done(Result);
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
        if (Pressed && Pressed->isEnabled())
            Pressed->click();
        return;
    }
    if (NoModifiers && Event->key() == Qt::Key_Escape) {
        if (PressedByEsc && PressedByEsc->isEnabled())
            PressedByEsc->click();
        return;
    }
    QDialog::keyPressEvent(Event);
}
