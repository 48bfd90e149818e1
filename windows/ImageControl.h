#pragma once
// An image control: shows its picture stretched over the whole control, or, once its canvas has been
// used, the white bitmap of the control's own size that keeps what is drawn on it. To a screen reader it
// is a graphic with the accessible name and description it is given, and its parts, if any, as children.

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <memory>

class TPicture;
class TQtImageCanvas;

class TImageControl : public QWidget
{
    Q_OBJECT
public:
    explicit TImageControl(QWidget* Parent = nullptr);
    ~TImageControl() override;

    // The picture shown; nullptr until one is given.
    // A picture the Qt platform read or made.
    const TPicture* Picture() const { return Shown.get(); }
    void SetPicture(std::unique_ptr<TPicture> Picture);

    // The drawing surface. The first call makes a white bitmap of the control's present size, at the
    // device pixel ratio of the control's screen; from then on the control shows that bitmap instead of
    // its picture.
    TQtImageCanvas& Canvas();

    // The texts a screen reader finds as the control's accessible children, one a part, in order (the
    // calendar's months), each standing in its place (in the control's coordinates); none of them takes
    // the focus, so the tab order stays the window's. Setting them tells the accessibility layer of each
    // child whose text or place changed. NewPlaces holds one place for each of NewParts.
    const QStringList& AccessibleParts() const { return Parts; }
    const QList<QRect>& AccessiblePlaces() const { return Places; }
    void SetAccessibleParts(const QStringList& NewParts, const QList<QRect>& NewPlaces);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::unique_ptr<TPicture> Shown;
    std::unique_ptr<TQtImageCanvas> Surface;
    QStringList Parts;
    QList<QRect> Places;
};
