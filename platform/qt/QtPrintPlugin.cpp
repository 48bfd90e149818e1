// The print support plugin: the one object the program's loader asks for (QtPrintSupport.h).

#include "platform/qt/QtPrinting.h"

#include <QObject>

class TQtPrintPlugin : public QObject, public TQtPrinting
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CALENDAR_PRINT_SUPPORT_IID)
    Q_INTERFACES(TQtPrintSupport)
};

#include "QtPrintPlugin.moc"
