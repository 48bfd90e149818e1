#pragma once
// A window shown modally as a Qt dialog (QDialog's exec, accept and reject), with the keys and the focus
// rules of the program's dialogs: Enter presses the focused button or the default one, Esc the cancel
// button; the focus comes back to the control that held it; the first showing is centred.

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QPushButton;

class TModalForm : public QDialog
{
    Q_OBJECT
public:
    // A dialog window unless Flags name a window type of their own; modal to the whole program either way.
    explicit TModalForm(QWidget* Parent = nullptr, Qt::WindowFlags Flags = {});
    ~TModalForm() override;

    // Shows the window modally, in this order: makes it visible and active, the focus going back to the
    // control that held it when the window was last closed (at the first showing the first control in tab
    // order takes it, which is that control's focus entry); then handles events until accept, reject or
    // done closes it, and returns the result they gave (QDialog::Accepted or Rejected; Rejected when the
    // window was closed from its title bar). The first showing centres the window on the screen; later
    // ones show it where it last stood. The window that was active before gets the activation back.
    int exec() override;
    // Notes which control holds the focus, for the next showing, and closes the window with Result.
    void done(int Result) override;

    // Builds the window's controls from its form definition, once; the first showing does it, so that
    // a window that is never shown costs the start-up nothing but its object.
    void MakeControls();
    bool ControlsMade() const { return Made; }

protected:
    // Enter presses the focused button, or Default when the focus is elsewhere; Esc presses Cancel
    // wherever the focus is, and does nothing when there is none (Qt's dialogs would reject). Either
    // may be nullptr. The buttons never become Qt's default buttons, which would change their look.
    void SetDefaultButton(QPushButton* Default);
    void SetCancelButton(QPushButton* Cancel);
    // Runs at the first showing, once the first control holds the focus: the place for that control's
    // focus entry.
    virtual void FirstFocusEntered(QWidget* Control);
    // Lays the controls out and connects them; run by MakeControls.
    virtual void CreateControls() = 0;

    void keyPressEvent(QKeyEvent* Event) override;

private:
    bool ShownBefore = false;
    bool Made = false;
    QPointer<QWidget> LastFocus;
    // The window that was active when a showing began.
    QPointer<QWidget> Owner;
    QPushButton* PressedByEnter = nullptr;
    QPushButton* PressedByEsc = nullptr;
};

// The top-left corner that centres a window of Size on Available, but never above or left of
// Available's top-left corner. Every window of the program is centred by it.
QPoint CentredPosition(QSize Size, QRect Available);
