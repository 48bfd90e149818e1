#include "windows/CalendarUnit.h"

#include "drawing/CalendarDrawing.h"
#include "drawing/CalendarText.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtReadyBitmap.h"
#include "windows/Accessibility.h"
#include "windows/CalendarUnit2.h"
#include "windows/CalendarUnit3.h"
#include "windows/Fonts.h"
#include "windows/Glyphs.h"
#include "windows/RunCommand.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <cassert>
#include <cmath>

namespace {
const char* const PictureFilter = "All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|"
                                  "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";
} // namespace

TForm1::TForm1(QWidget* Parent) : QWidget(Parent, Qt::Window | Qt::FramelessWindowHint)
{
    InstallAccessibleInterfaces();
    setupUi(this);
    setFixedSize(size());
    UseFallbackFace(this);
    Panel1->SetColor(Qt::white);
    Panel1->SetBevelWidth(2);
    Image1->SetPicture(std::make_unique<TQtPicture>(ReadyBitmap(QStringLiteral(":/art/default.bmp"))));

    SetGlyph(StartButton, QStringLiteral(":/art/glyph-year.bmp"));
    SetGlyph(GetPictureButton, QStringLiteral(":/art/glyph-picture.bmp"));
    SetGlyph(A4Btn, QStringLiteral(":/art/glyph-a4.bmp"));
    SetGlyph(A6Btn, QStringLiteral(":/art/glyph-a6.bmp"));
    SetGlyph(PrintButton, QStringLiteral(":/art/glyph-print.bmp"));
    SetGlyph(ExitButton, QStringLiteral(":/art/glyph-exit.bmp"));

    connect(StartButton, &QPushButton::clicked, this, &TForm1::StartButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &TForm1::PrintButtonClick);
    connect(ExitButton, &QPushButton::clicked, this, &TForm1::ExitButtonClick);
    connect(GetPictureButton, &QPushButton::clicked, this, &TForm1::GetPictureButtonClick);
    connect(A6Btn, &QPushButton::clicked, this, &TForm1::A6BtnClick);
    connect(A4Btn, &QPushButton::clicked, this, &TForm1::A4BtnClick);
    // A push button outside a dialog takes only Space; here Enter presses the focused one too, as it
    // does the year dialog's buttons.
    for (QPushButton* Button : {StartButton, ExitButton, PrintButton, GetPictureButton, A6Btn, A4Btn})
        Button->installEventFilter(this);

    Image1->setAccessibleName(QStringLiteral("Picture"));

    Form1 = this;
    FormCreate();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

TOpenDialog& TForm1::OpenPictureDialog1()
{
    if (!OpenPictureDialog) {
        OpenPictureDialog = Platform().MakePictureDialog();
        OpenPictureDialog->Title = "Get Picture";
        OpenPictureDialog->Filter = PictureFilter;
    }
    return *OpenPictureDialog;
}

const TPicture& TForm1::Picture() const
{
    assert(Image1->Picture());
    return *Image1->Picture();
}

void TForm1::ShowPicture(std::unique_ptr<TPicture> Picture)
{
    Image1->SetPicture(std::move(Picture));
}

TQtImageCanvas& TForm1::PaintBoxCanvas()
{
    return PaintBox1->Canvas();
}

void TForm1::FormCreate()
{
    RunCommand([&] {
        StartFolder = Platform().CurrentDirectory();
        const auto Today = static_cast<std::uint16_t>(Platform().TodayYear());
        Shown = MakeCalendar(Today, THolidayList{}, TPaperSize::A4);
        // A failed load is shown, and the window still comes up with the year it has.
        RunCommand([&] { TakeHolidays(LoadHolidaysOf(Today)); });
        PictureFileName = JoinPath(StartFolder, "kitten.bmp");

        if (const QScreen* Screen = QGuiApplication::primaryScreen())
            move(CentredPosition(size(), Screen->availableGeometry()));
        StartButton->setFocus(Qt::OtherFocusReason);
        show();
        activateWindow();

        DrawCalendarOnScreen();
    });
}

void TForm1::StartButtonClick()
{
    RunCommand([&] {
        // OK, Cancel and Esc alike: the year is the field's.
        Form2->exec();

        const std::string Text = Form2->YearText().toStdString();
        const std::uint16_t Year = Text.empty() ? static_cast<std::uint16_t>(Platform().TodayYear()) : StrToYear(Text);
        PaintBox1->repaint();

        // The year and its list are taken together, or neither.
        if (!TakeHolidays(LoadHolidaysOf(Year)))
            return;
        // A shorter title would leave the ends of the longer one standing.
        PaintBoxCanvas().Clear();
        DrawCalendarOnScreen();
    });
}

void TForm1::PrintButtonClick()
{
    RunCommand([&] { Platform().Print(Shown, PictureFileName, Picture()); });
}

void TForm1::ExitButtonClick()
{
    RunCommand([&] { close(); });
}

void TForm1::GetPictureButtonClick()
{
    RunCommand([&] {
        TOpenDialog& Dialog = OpenPictureDialog1();
        if (!Dialog.Execute())
            return;
        ShowPicture(Platform().ReadBitmapFile(Dialog.FileName));
        PictureFileName = Dialog.FileName;
        Image1->setAccessibleName(QFileInfo(QString::fromStdString(PictureFileName)).fileName());
    });
}

void TForm1::A6BtnClick()
{
    RunCommand([&] {
        Shown.PaperSize = TPaperSize::A6;
        ShowNoticeWindow(QStringLiteral("A6 setup complete!"));
    });
}

void TForm1::A4BtnClick()
{
    RunCommand([&] {
        Shown.PaperSize = TPaperSize::A4;
        ShowNoticeWindow(QStringLiteral("A4 setup complete!"));
    });
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        auto* Button = qobject_cast<QPushButton*>(Watched);
        // The keypad's Enter comes with the keypad modifier; with any other modifier it is no press.
        const bool Plain = (Key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (Button && Plain && (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter)) {
            Button->click();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

THolidayLoad TForm1::LoadHolidaysOf(std::uint16_t Year)
{
    return LoadHolidays(StartFolder, Year, ChooserOf(Platform().HolidayDialog()));
}

bool TForm1::TakeHolidays(const THolidayLoad& Load)
{
    if (!Load.Loaded()) {
        ShowErrorBox(Load.Failure);
        return false;
    }
    Shown = MakeCalendar(Load.Year, Load.Holidays, Shown.PaperSize);
    if (!Load.Notice.empty())
        ShowNotice(Load.Notice);
    return true;
}

void TForm1::DrawCalendarOnScreen()
{
    DrawCalendar(Shown, TDrawingMode::Screen, PaintBox1->width(), 0, PaintBoxCanvas());
    DescribeCalendar();
    PaintBox1->update();
}

void TForm1::DescribeCalendar()
{
    // The surface is a picture to the window system; these are what a screen reader finds there. The
    // months are its children, so that a reader's review keys walk them while the focus stays on the
    // buttons. Setting the names and the description tells the accessibility layer that they changed
    // (NameChanged, DescriptionChanged), once each. A reader speaks a change of the active window's name,
    // while it speaks those of other objects only when they hold the focus: the window is named by the
    // title too, so that the new title is spoken after a Year command, wherever the focus is.
    const QString Title = QString::fromStdString(CalendarTitle(Shown));
    const QString Description = QString::fromStdString(CalendarDescription(Shown));
    setAccessibleName(Title);
    PaintBox1->setAccessibleName(Title);
    PaintBox1->setAccessibleDescription(Description);
    // Each month stands in its block, a whole-pixel box around what the drawing covers.
    const TCalendarParts Parts =
        MeasureCalendarParts(Shown, TDrawingMode::Screen, PaintBox1->width(), 0, PaintBoxCanvas());
    QList<QRect> Places;
    for (int Month = 1; Month <= 12; ++Month) {
        const TCalendarExtent& Block = Parts.Months[Month];
        Places << QRect(
            QPoint(static_cast<int>(std::floor(Block.Left)), static_cast<int>(std::floor(Block.Top))),
            QPoint(static_cast<int>(std::ceil(Block.Right)) - 1, static_cast<int>(std::ceil(Block.Bottom)) - 1));
    }
    PaintBox1->SetAccessibleParts(Description.split(QLatin1Char('\n')), Places);
}

void TForm1::ShowNoticeWindow(const QString& Text)
{
    Form3->SetNoticeText(Text);
    Form3->exec();
}
