/*
 * Fires a zero-delay timer inside the event loop that the modal showing runs, waits there until
 * the window can take keys, and then either calls the test's action or records a failure.
 */
#include "tests/support/QtModal.h"

#include <QApplication>
#include <QDebug>
#include <QTest>
#include <QTimer>
#include <QWidget>

void WhenModalShown(std::function<void(QWidget* Modal)> Action)
{
    QTimer::singleShot(0, qApp, [Action = std::move(Action)] {
        QWidget* Modal = nullptr;
        const bool Shown = QTest::qWaitFor(
            [&] {
                Modal = QApplication::activeModalWidget();
                QWidget* Focus = QApplication::focusWidget();
                // A window can be active before a widget in it has the focus, and keys sent then
                // would not reach its controls.
                return Modal && Modal->isVisible() && QApplication::activeWindow() == Modal && Focus &&
                       Modal->isAncestorOf(Focus);
            },
            5000);
        if (!Shown) {
            QTest::qFail("no modal window came up", __FILE__, __LINE__);
            qWarning() << "modal" << Modal << "active" << QApplication::activeWindow() << "focus"
                       << QApplication::focusWidget() << QGuiApplication::focusWindow();
            // Close whatever is shown so that the showing returns and the test can end.
            if (Modal)
                Modal->close();
            return;
        }
        Action(Modal);
    });
}
