#include "windows/CalendarUnit2.h"

#include "windows/Fonts.h"
#include "windows/Glyphs.h"
#include "windows/RunCommand.h"

#include <QFocusEvent>

TForm2::TForm2(QWidget* Parent) : TModalForm(Parent, Qt::FramelessWindowHint)
{
    Form2 = this;
}

void TForm2::CreateControls()
{
    setupUi(this);
    setFixedSize(size());
    Panel1->SetBevelWidth(2);
    UseFallbackFace(Panel1);
    SetGlyph(OKButton, QStringLiteral(":/art/glyph-ok.bmp"), 2);
    SetGlyph(CancelButton, QStringLiteral(":/art/glyph-cancel.bmp"), 2);

    // A click of OK closes the dialog with the result OK before its handler runs, whatever the field holds.
    connect(OKButton, &QPushButton::clicked, this, &TForm2::accept);
    connect(OKButton, &QPushButton::clicked, this, &TForm2::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TForm2::CancelButtonClick);
    SetDefaultButton(OKButton);
    SetCancelButton(CancelButton);
    yearStr->installEventFilter(this);
}

TForm2::~TForm2()
{
    // A newer dialog may have replaced the pointer, which must then stay.
    if (Form2 == this)
        Form2 = nullptr;
}

QString TForm2::YearText() const
{
    // Before the first showing the field does not exist yet, and it would be empty.
    return ControlsMade() ? yearStr->text() : QString();
}

void TForm2::OKButtonClick()
{
    RunCommand([&] {
        // Closed already by the click that ran it, or left open for a year to be typed.
        if (!isVisible() || yearStr->text().isEmpty())
            return;
        accept();
    });
}

void TForm2::CancelButtonClick()
{
    RunCommand([&] { reject(); });
}

bool TForm2::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == yearStr && Event->type() == QEvent::FocusIn) {
        const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
        // With "2027" in the field, tabbing back into it accepts the year; other reasons, such as
        // window activation, do not.
        if (Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason || Reason == Qt::MouseFocusReason)
            OKButtonClick();
    }
    return TModalForm::eventFilter(Watched, Event);
}

void TForm2::FirstFocusEntered(QWidget* Control)
{
    if (Control == yearStr)
        OKButtonClick();
}
