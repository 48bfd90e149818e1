#pragma once
// The notice window that confirms the paper size.

#include "ui_CalendarUnit3.h"
#include "windows/ModalForm.h"

#include <QString>

class TForm3 : public TModalForm, private Ui::TForm3
{
    Q_OBJECT
public:
    // Makes the window, hidden, and stores it in Form3. Its controls are laid out when first needed.
    explicit TForm3(QWidget* Parent = nullptr);
    ~TForm3() override;

    // The text of Label1, which sizes itself to it.
    void SetNoticeText(const QString& Text);

    // Runs on the click of BitBtn1, and on Enter: closes the window with the result OK (accept). Esc does
    // not close it; its title bar's close box does.
    void BitBtn1Click();

protected:
    // The panel fills the client area whatever size the user gives the window.
    void resizeEvent(QResizeEvent* Event) override;
    void CreateControls() override;
};

// The notice window, stored by its constructor; nullptr before and after.
inline TForm3* Form3 = nullptr;
