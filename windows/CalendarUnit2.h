#pragma once
// The year dialog: one field for the year, OK and Cancel.

#include "ui_CalendarUnit2.h"
#include "windows/ModalForm.h"

#include <QString>

class TForm2 : public TModalForm, private Ui::TForm2
{
    Q_OBJECT
public:
    // Makes the dialog, hidden, and stores it in Form2. Its controls are laid out at the first showing.
    explicit TForm2(QWidget* Parent = nullptr);
    ~TForm2() override;

    // The text of yearStr; nothing but the user changes it, so it carries over between showings.
    QString YearText() const;

    // The OK command, on a click of OKButton (which has closed the dialog with the result OK already) and
    // on every focus entry of yearStr: closes the dialog with the result OK (accept) once the field holds
    // text; with an empty field the dialog stays open.
    void OKButtonClick();
    // Closes the dialog with the result Cancel (reject); Esc presses CancelButton.
    void CancelButtonClick();

protected:
    // Focus entries of yearStr: Tab, Shift+Tab and a mouse click from another control. The focus coming
    // back when the dialog is shown again is none.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // At the first showing the field takes the first focus, which is its focus entry.
    void FirstFocusEntered(QWidget* Control) override;
    void CreateControls() override;
};

// The year dialog, stored by its constructor; nullptr before and after.
inline TForm2* Form2 = nullptr;
