#pragma once
// A window that is shown modally with a dialog result, with default and cancel buttons and buttons
// that carry a modal result.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class QEventLoop;
class QPushButton;

// The result of a window shown modally.
enum TModalResult : int
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
};

class TModalForm : public QWidget
{
    Q_OBJECT
public:
    // A dialog window unless Flags name a window type of their own; modal to the whole program either way.
    explicit TModalForm(QWidget* Parent = nullptr, Qt::WindowFlags Flags = {});
    ~TModalForm() override;

    // Shows the window modally, in this order: makes it visible and active, the focus going back to the
    // control that held it when the window was last hidden (at the first showing the first control in
    // tab order takes it, which is that control's focus entry); then sets the result to none; then
    // handles events until the result is other than none. Hides the window and returns the result.
    // The first showing centres the window on the screen; later ones show it where it last stood.
    int ShowModal();

    // Builds the window's controls from its form definition, once; the first showing does it, so that
    // a window that is never shown costs the start-up nothing but its object.
    void MakeControls();
    bool ControlsMade() const { return Made; }

    int ModalResult() const { return Result; }
    // A result other than none ends a modal showing once the event being handled is done.
    void SetModalResult(int Value);

    // Ends a modal showing (with the result Cancel unless one is set already); otherwise hides the window.
    void Close();

protected:
    // Pressing Button (click, Space while it holds the focus, Enter, Esc) first sets the result to
    // Value and then runs the click handlers connected after this call.
    void SetButtonResult(QPushButton* Button, int Value);
    // Enter presses the focused button, or Default when the focus is elsewhere; Esc presses Cancel
    // wherever the focus is. Either may be nullptr.
    void SetDefaultButton(QPushButton* Default);
    void SetCancelButton(QPushButton* Cancel);
    // Runs at the first showing, once the first control holds the focus and before the result is set
    // to none: the place for that control's focus entry.
    virtual void FirstFocusEntered(QWidget* Control);
    // Lays the controls out and connects them; run by MakeControls.
    virtual void CreateControls() = 0;

    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    int Result = mrNone;
    bool ShownBefore = false;
    bool Made = false;
    QPointer<QWidget> LastFocus;
    // The window that was active when a showing began.
    QPointer<QWidget> Owner;
    QEventLoop* Loop = nullptr;
    QPushButton* PressedByEnter = nullptr;
    QPushButton* PressedByEsc = nullptr;
};

// The top-left corner that centres a window of Size on Available, but never above or left of
// Available's top-left corner. Every window of the program is centred by it.
QPoint CentredPosition(QSize Size, QRect Available);
