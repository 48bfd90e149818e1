#include "windows/CalendarUnit3.h"

#include "windows/Fonts.h"
#include "windows/Glyphs.h"
#include "windows/RunCommand.h"

#include <QPalette>

// To the window manager an ordinary sizeable window rather than a dialog: it gives the window the usual
// frame, title bar, system menu and minimise and maximise boxes, as it does for any top-level window,
// while the showing keeps it modal. To a screen reader it is an alert (windows/Accessibility.h), whose
// text is read as it shows.
// The form's client area, 159 x 115, leaves room for that frame: 167 x 142 from outer edge to outer edge
// with a 4-pixel sizing border and a 19-pixel title bar.
TForm3::TForm3(QWidget* Parent)
    : TModalForm(Parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                             Qt::WindowCloseButtonHint)
{
    Form3 = this;
}

void TForm3::CreateControls()
{
    setupUi(this);
    Panel1->SetBevelWidth(1);
    UseFallbackFace(this);
    UseFallbackFace(Label1);
    QPalette Blue = Label1->palette();
    Blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1->setPalette(Blue);
    SetGlyph(BitBtn1, QStringLiteral(":/art/glyph-ok.bmp"), 2);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    SetDefaultButton(BitBtn1);
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::SetNoticeText(const QString& Text)
{
    MakeControls();
    Label1->setText(Text);
    Label1->adjustSize();
}

void TForm3::resizeEvent(QResizeEvent* Event)
{
    if (ControlsMade())
        Panel1->setGeometry(rect());
    TModalForm::resizeEvent(Event);
}

void TForm3::BitBtn1Click()
{
    RunCommand([&] { accept(); });
}
