// A plugin whose object offers the print support under another interface id, as a plugin left from a
// build with another print interface does.

#include <QObject>
#include <QtPlugin>

class TStalePrintPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.yearcalendar.Calendar.PrintSupport/0000000000000000")
};

#include "StalePrintPlugin.moc"
