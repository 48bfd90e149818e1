#include "windows/ImageControl.h"

#include "platform/qt/QtCanvas.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace {

// One part of an image control, read by a screen reader as a line of text. It reads the control's text
// each time it is asked, so the same child stands for its part across changes of the text.
class TPartAccessible : public QAccessibleInterface
{
public:
    TPartAccessible(TImageControl* Owner, int PartIndex) : Control(Owner), Index(PartIndex) {}

    bool isValid() const override { return Control && Index < Control->AccessibleParts().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Control ? Control->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Control.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text What) const override
    {
        return What == QAccessible::Name && isValid() ? Control->AccessibleParts()[Index] : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Each part where it stands on the control, so that a reader's review finds the months side by side
    // in their rows.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect Place = Control->AccessiblePlaces()[Index];
        return QRect(Control->mapToGlobal(Place.topLeft()), Place.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        State.readOnly = true;
        State.invisible = !Control || !Control->isVisible();
        return State;
    }

private:
    QPointer<TImageControl> Control;
    int Index;
};

class TImageControlAccessible : public QAccessibleWidget
{
public:
    explicit TImageControlAccessible(TImageControl* Control) : QAccessibleWidget(Control, QAccessible::Graphic) {}
    ~TImageControlAccessible() override
    {
        for (const QAccessible::Id Id : Children)
            QAccessible::deleteAccessibleInterface(Id);
    }

    int childCount() const override { return static_cast<int>(Control()->AccessibleParts().size()); }
    QAccessibleInterface* child(int Index) const override
    {
        if (Index < 0 || Index >= childCount())
            return nullptr;
        // Made once for each index and kept, so that a screen reader holds on to the same child.
        while (static_cast<int>(Children.size()) <= Index)
            Children.push_back(QAccessible::registerAccessibleInterface(
                new TPartAccessible(Control(), static_cast<int>(Children.size()))));
        return QAccessible::accessibleInterface(Children[static_cast<std::size_t>(Index)]);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        for (int Index = 0; Index < childCount(); ++Index)
            if (child(Index) == Child)
                return Index;
        return -1;
    }
    // The child whose place holds the point (in screen coordinates), if any.
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        const QPoint Point = Control()->mapFromGlobal(QPoint(X, Y));
        for (int Index = 0; Index < childCount(); ++Index)
            if (Control()->AccessiblePlaces()[Index].contains(Point))
                return child(Index);
        return nullptr;
    }

private:
    TImageControl* Control() const { return static_cast<TImageControl*>(widget()); }

    mutable std::vector<QAccessible::Id> Children;
};

QAccessibleInterface* ImageControlAccessible(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String("TImageControl") && Object && Object->isWidgetType())
        return new TImageControlAccessible(static_cast<TImageControl*>(Object));
    return nullptr;
}

} // namespace

TImageControl::TImageControl(QWidget* Parent) : QWidget(Parent)
{
    static const bool Installed = [] {
        QAccessible::installFactory(ImageControlAccessible);
        return true;
    }();
    (void)Installed;
}

TImageControl::~TImageControl() = default;

void TImageControl::SetPicture(std::unique_ptr<TPicture> Picture)
{
    Shown = std::move(Picture);
    update();
}

TQtImageCanvas& TImageControl::Canvas()
{
    // At the screen's device pixel ratio: on a high-density screen the bitmap has that many device pixels
    // to each of the control's, so the calendar is drawn as sharp as the screen shows it.
    if (!Surface)
        Surface = std::make_unique<TQtImageCanvas>(width(), height(), devicePixelRatioF());
    return *Surface;
}

void TImageControl::SetAccessibleParts(const QStringList& NewParts, const QList<QRect>& NewPlaces)
{
    assert(NewParts.size() == NewPlaces.size());
    const QStringList Old = std::exchange(Parts, NewParts);
    const QList<QRect> OldPlaces = std::exchange(Places, NewPlaces);
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(this);
    if (!Interface)
        return;
    if (Old.size() != Parts.size()) {
        QAccessibleEvent Reordered(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&Reordered);
    }
    for (qsizetype Index = 0; Index < std::min(Old.size(), Parts.size()); ++Index) {
        QAccessibleInterface* Child = Interface->child(static_cast<int>(Index));
        if (Old[Index] != Parts[Index]) {
            QAccessibleEvent Renamed(Child, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&Renamed);
        }
        if (OldPlaces[Index] != Places[Index]) {
            QAccessibleEvent Moved(Child, QAccessible::LocationChanged);
            QAccessible::updateAccessibility(&Moved);
        }
    }
}

void TImageControl::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    if (Surface)
        Painter.drawImage(QPoint(0, 0), Surface->FinishedImage());
    else if (Shown)
        // Stretched to fill the control, proportions not kept; sampled from the picture itself onto
        // however many device pixels the control has.
        PaintPicture(Painter, rect(), *Shown);
}
