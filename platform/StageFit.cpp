#include "platform/StageFit.h"

#include "core/system/Services.h"
#include "platform/Form.h"

#include <QScreen>
#include <QScrollArea>
#include <QWindow>

namespace {
// The room the window's client area has on its screen: the available
// geometry less the window's frame. A window that was never shown has no
// frame yet; its platform window, made now, tells the margins it will have
// where the platform knows them before the window shows.
QSize clientRoom(QWidget &window)
{
    window.createWinId();
    const QWindow *handle = window.windowHandle();
    const QScreen *screen = window.screen();
    if (!handle || !screen)
        return window.size();
    const QMargins frame = handle->frameMargins();
    return screen->availableGeometry().size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}
}

bool WindowFitsScreen(Form &window)
{
    const QSize room = clientRoom(window);
    return window.width() <= room.width() && window.height() <= room.height();
}

QScrollArea *ScrollStageToFit(Form &window, QWidget *stage, QWidget *strip)
{
    QWidget *viewport = stage->parentWidget();
    auto *area = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
    if (!area) {
        const QPoint at = stage->pos();
        area = new QScrollArea(&window);
        area->setObjectName(QStringLiteral("StageScroller"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(false);
        area->move(at);
        area->setWidget(stage); // at the area's top-left corner from now on
        area->show();
    }
    const QSize room = clientRoom(window);
    const QSize lost(qMax(0, window.width() - room.width()), qMax(0, window.height() - room.height()));
    const QSize client = window.size() - lost;
    area->resize((stage->size() - lost).expandedTo(QSize(0, 0)));

    // The strip keeps its size, goes up by what the stage lost and stays
    // inside the window.
    const auto &env = *services().environment;
    const double tppX = env.twipsPerPixelX(), tppY = env.twipsPerPixelY();
    const QRect at = strip->geometry();
    const QSizeF size = controlTwips(strip).size();
    const int left = qMax(0, qMin(at.x(), client.width() - at.width()));
    placeTwips(strip, left * tppX, (at.y() - lost.height()) * tppY, size.width(), size.height());
    window.SetClientTwips(client.width() * tppX, client.height() * tppY);
    return area;
}
