#include "platform/qt/QtCanvas.h"

#include "platform/Errors.h"
#include "platform/qt/QtFaces.h"

#include <QColor>
#include <QFontMetrics>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The surface keeps the design resolution of the windows: 8 points are 11 pixels.
constexpr int ScreenDpi = 96;

QColor ToQColor(TColor Color)
{
    // Red in the low byte, blue in the high byte.
    return QColor(static_cast<int>(Color & 0xFFu), static_cast<int>((Color >> 8) & 0xFFu),
                  static_cast<int>((Color >> 16) & 0xFFu));
}

QString ToQString(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// The family to ask for a font named Name: where "Courier New" is missing, the face of the same widths
// that the font configuration would stand in for it, asked for by its own name.
QString FamilyFor(const std::string& Name)
{
    const QString Designed = ToQString(Name);
    if (Name != "Courier New")
        return Designed;
    const QString Face = InstalledFace(Designed, QStringLiteral("Liberation Mono"));
    return Face.isEmpty() ? Designed : Face;
}

} // namespace

TQtPicture::TQtPicture(QImage Image) : Picture(std::move(Image)) {}

const TQtPicture& QtPictureOf(const TPicture& Picture)
{
    const auto* QtPicture = dynamic_cast<const TQtPicture*>(&Picture);
    assert(QtPicture && "the Qt platform's pictures are decoded by Qt");
    return *QtPicture;
}
void PaintPicture(QPainter& Painter, const QRect& Target, const TPicture& Picture)
{
    const QImage& Image = QtPictureOf(Picture).Image();
    if (!Image.isNull())
        Painter.drawImage(Target, Image);
}

int TQtPicture::Width() const
{
    return Picture.width();
}
int TQtPicture::Height() const
{
    return Picture.height();
}

// The font as set through the canvas, and Qt's font built from it. Points is the setting that survives a
// change of resolution: the pixel height is worked out again from it for the device in use.
struct TQtCanvas::TFontState
{
    std::string Name = "Sans Serif";
    int Points = 8;
    TColor Color = clBlack;
    bool Bold = false;
    bool FixedPitch = false;

    // Qt's fonts built so far on this canvas's device, kept because a drawing switches between a few
    // (bold and plain, two sizes) and a font built afresh must look its face up again. Current points
    // into it, or is null when a setting changed since.
    struct TBuilt
    {
        QFont Font;
        QFontMetrics Metrics;
        // The widths measured in this font, in device pixels, by text: a drawing measures the same texts
        // each time (the header, the title, the day cells), and a page is measured whole before it is
        // drawn, while shaping a text again costs a hundred times more than finding it.
        std::unordered_map<std::string, int> Widths;
    };
    std::vector<std::unique_ptr<TBuilt>> Cache;
    TBuilt* Current = nullptr;
};

TQtCanvas::TQtCanvas() : Font(std::make_unique<TFontState>()) {}
TQtCanvas::~TQtCanvas() = default;

void TQtCanvas::SetFontName(const std::string& Name)
{
    Font->Name = Name;
    FontChanged();
}

std::string TQtCanvas::FontName() const
{
    return Font->Name;
}

void TQtCanvas::SetFontSize(int Points)
{
    Font->Points = Points;
    FontChanged();
}

int TQtCanvas::FontSize() const
{
    return Font->Points;
}

int TQtCanvas::FontHeight() const
{
    return -static_cast<int>(std::lround(static_cast<double>(Font->Points) * VerticalDpi() / 72.0));
}

void TQtCanvas::SetFontColor(TColor Color)
{
    Font->Color = Color;
}
TColor TQtCanvas::FontColor() const
{
    return Font->Color;
}

void TQtCanvas::SetFontBold(bool Bold)
{
    Font->Bold = Bold;
    FontChanged();
}

bool TQtCanvas::FontBold() const
{
    return Font->Bold;
}

void TQtCanvas::SetFontFixedPitch(bool Fixed)
{
    Font->FixedPitch = Fixed;
    FontChanged();
}

QFont TQtCanvas::CurrentFont() const
{
    QFont Result(FamilyFor(Font->Name));
    // Pixels, not points: the height is rounded once here, from the device's resolution, and Qt is
    // given exactly that, so the cell height and the font height read back agree.
    Result.setPixelSize(std::max(1, -FontHeight()));
    Result.setBold(Font->Bold);
    Result.setFixedPitch(Font->FixedPitch);
    if (Font->FixedPitch)
        Result.setStyleHint(QFont::TypeWriter);
    // Full hinting snaps every advance to a whole pixel, so a run's measured width is exactly where the
    // next run starts; with slight hinting the advances are fractional and runs would drift.
    Result.setHintingPreference(QFont::PreferFullHinting);
    return Result;
}

void TQtCanvas::FontChanged()
{
    Font->Current = nullptr;
}

void TQtCanvas::DeviceChanged()
{
    Font->Current = nullptr;
    Font->Cache.clear();
}

void TQtCanvas::EnsureFont()
{
    if (Font->Current)
        return;
    QFont Wanted = CurrentFont();
    // On a finer device the glyphs are built at its size: twice the pixels at ratio 2, not the surface's
    // font enlarged, so that the hinting (and so every advance) is that of the device's pixel grid.
    const qreal Scale = DeviceScale();
    if (Scale != 1.0)
        Wanted.setPixelSize(std::max(1, static_cast<int>(std::lround(Wanted.pixelSize() * Scale))));
    for (const auto& Built : Font->Cache)
        if (Built->Font == Wanted) {
            Font->Current = Built.get();
            return;
        }
    // A handful of entries at most: the face is set once, and sizes and weights are few.
    constexpr std::size_t CacheLimit = 16;
    if (Font->Cache.size() == CacheLimit)
        Font->Cache.erase(Font->Cache.begin());
    QFontMetrics Metrics(Wanted, &Device());
    Font->Cache.push_back(std::make_unique<TFontState::TBuilt>(TFontState::TBuilt{std::move(Wanted), Metrics, {}}));
    Font->Current = Font->Cache.back().get();
}

void TQtCanvas::TextOut(double X, int Y, const std::string& Text)
{
    QPainter& P = Painter();
    if (Text.empty())
        return;
    EnsureFont();
    // In opaque mode Qt fills each text item's advance times ascent + descent with the background before
    // the glyphs: the cell, without shaping the text a second time to measure it.
    // Setting an unchanged font or pen still makes Qt resolve it again, so only changes are passed on.
    if (P.backgroundMode() != Qt::OpaqueMode) {
        P.setBackgroundMode(Qt::OpaqueMode);
        P.setBackground(Qt::white);
    }
    if (!(P.font() == Font->Current->Font))
        P.setFont(Font->Current->Font);
    const QColor Ink = ToQColor(Font->Color);
    if (P.pen().color() != Ink)
        P.setPen(Ink);
    // The painter works in device pixels; X is a whole device pixel whenever it was advanced by measured
    // widths from a whole surface pixel.
    const qreal Scale = DeviceScale();
    P.drawText(QPointF(X * Scale, Y * Scale + Font->Current->Metrics.ascent()), ToQString(Text));
}

double TQtCanvas::TextWidth(const std::string& Text)
{
    // Resolving the device first makes a closed printer page fail here as it does for drawing.
    Device();
    if (Text.empty())
        return 0;
    EnsureFont();
    auto& Widths = Font->Current->Widths;
    auto Known = Widths.find(Text);
    if (Known == Widths.end()) {
        // Far more than one calendar measures (about 40 texts a font); a canvas fed endless new texts
        // starts afresh rather than grow.
        constexpr std::size_t WidthsLimit = 1024;
        if (Widths.size() == WidthsLimit)
            Widths.clear();
        Known = Widths.emplace(Text, Font->Current->Metrics.horizontalAdvance(ToQString(Text))).first;
    }
    // Whole device pixels (full hinting), so exact in a double after the division by 1, 2, 1.5 ...
    return Known->second / DeviceScale();
}

void TQtCanvas::StretchDraw(const TRect& Rect, const TPicture& Picture)
{
    QPainter& P = Painter();
    const TQtPicture& QtPicture = QtPictureOf(Picture);
    P.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Straight from the source onto the device's pixels, however fine they are.
    const qreal Scale = DeviceScale();
    P.drawImage(
        QRectF(Rect.Left * Scale, Rect.Top * Scale, (Rect.Right - Rect.Left) * Scale, (Rect.Bottom - Rect.Top) * Scale),
        QtPicture.Image());
}

TQtImageCanvas::TQtImageCanvas(int Width, int Height, qreal DevicePixelRatio)
    : Surface(static_cast<int>(std::lround(Width * DevicePixelRatio)),
              static_cast<int>(std::lround(Height * DevicePixelRatio)), QImage::Format_RGB32)
{
    Surface.setDevicePixelRatio(DevicePixelRatio);
    // 96 dpi, whatever the screen: the calendar's metrics are those of the window's design resolution.
    const int DotsPerMeter = static_cast<int>(std::lround(ScreenDpi / 0.0254));
    Surface.setDotsPerMeterX(DotsPerMeter);
    Surface.setDotsPerMeterY(DotsPerMeter);
    Surface.fill(Qt::white);
}

TQtImageCanvas::~TQtImageCanvas() = default;

const QImage& TQtImageCanvas::FinishedImage()
{
    Active.reset();
    return Surface;
}

void TQtImageCanvas::Clear()
{
    Active.reset();
    Surface.fill(Qt::white);
}

QPainter& TQtImageCanvas::Painter()
{
    // One painter stays open across a whole drawing: opening one per text would cost more than the text.
    if (!Active) {
        Active = std::make_unique<QPainter>(&Surface);
        // Qt maps logical pixels onto the bitmap's device pixels; undoing that lets the canvas place
        // text and pictures on the device's own grid.
        const qreal Ratio = Surface.devicePixelRatio();
        if (Ratio != 1.0)
            Active->scale(1.0 / Ratio, 1.0 / Ratio);
    }
    return *Active;
}

QPaintDevice& TQtImageCanvas::Device()
{
    return Surface;
}

int TQtImageCanvas::VerticalDpi() const
{
    return ScreenDpi;
}

qreal TQtImageCanvas::DeviceScale() const
{
    return Surface.devicePixelRatio();
}
