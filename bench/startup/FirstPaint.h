#pragma once
// Ends the application once a widget has been painted for the first time.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

class TQuitAfterFirstPaint : public QObject
{
public:
    explicit TQuitAfterFirstPaint(QWidget* Surface) : QObject(Surface) { Surface->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && !Seen) {
            Seen = true;
            // After this paint has been done and the frame flushed.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    bool Seen = false;
};
