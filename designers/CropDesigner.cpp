/*
 * Implements the crop designer's rubber-band engine. Qt mouse events, arriving on the window or on
 * the stage, are turned into twips calls on Form_MouseDown, Form_MouseMove and Form_MouseUp.
 * During a drag these calls work on RubberRect in screen pixels, taken from the cursor that
 * takeCursor records. RubberOutline shows the drag by inverting pixels, so each outline must be
 * inverted a second time with exactly the same edges to remove it. On the left release the
 * rectangle is converted back to twips and applied to Shape1. An event filter on Shape1 writes
 * each new placement back to the scene document, and the same filter catches presses on the sizing
 * handles.
 */
#include "designers/CropDesigner.h"

#include "app/Wizard1.h"
#include "core/scene/PrimaryFrameSeries.h"
#include "core/scene/SceneDocument.h"
#include "core/system/Services.h"
#include "platform/StageFit.h"

#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

// The inverted outline of the rectangle being dragged. It lies over the whole
// window and takes no mouse; each outline is drawn by inverting the pixels
// under it, and inverting the same rectangle again removes it.
class RubberOutline : public QWidget {
public:
    // Because it ignores the mouse, presses fall through to the widgets beneath it, and without a
    // system background only the outlines it paints change the pixels it covers.
    explicit RubberOutline(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("RubberOutline"));
    }

    // Edges in screen pixels.
    void invert(const QRect &screenEdges)
    {
        // The list acts as a toggle: an outline with the same edges that is already listed is
        // removed, and otherwise the new outline is added. Two inversions of one rectangle
        // therefore leave nothing behind.
        if (!m_drawn.removeOne(screenEdges))
            m_drawn.append(screenEdges);
        // Only the outline's own pixels are repainted, not the picture inside it.
        update(outlineArea(screenEdges));
    }
    void clear()
    {
        m_drawn.clear();
        update();
    }
    bool shown() const { return !m_drawn.isEmpty(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_drawn.isEmpty())
            return;
        QPainter painter(this);
        // This mode inverts the pixels under the pen, which makes an outline visible over any
        // picture.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        for (const QRect &edges : m_drawn) {
            // The stored right and bottom edges lie outside the rectangle, so one is taken off to
            // get QRect's inclusive corner. For example, Left 100 and Right 110 draw a rectangle
            // 10 pixels wide. normalized keeps edges that are out of order during a sizing
            // drawable.
            const QPoint a = mapFromGlobal(edges.topLeft()), b = mapFromGlobal(edges.bottomRight());
            painter.drawRect(QRect(a, b - QPoint(1, 1)).normalized());
        }
    }

private:
    // The window pixels an outline with these edges covers, its pen included.
    QRegion outlineArea(const QRect &edges) const
    {
        // The area is widened by 2 pixels on each side for the 2-pixel pen. The inner rectangle, 2
        // pixels inside the edges, is cut out so that only a ring is repainted; if the rectangle
        // is too small to have an inner part, the whole area is repainted.
        const QRect around =
            QRect(mapFromGlobal(edges.topLeft()), mapFromGlobal(edges.bottomRight())).normalized().adjusted(-2, -2, 2, 2);
        const QRect inside = around.adjusted(4, 4, -4, -4);
        return inside.isValid() ? QRegion(around).subtracted(inside) : QRegion(around);
    }

    QList<QRect> m_drawn; // left, top, right, bottom as the engine gave them
};

namespace {

const QColor kGreen(0, 255, 0);

// Shape1: a green outline that lets presses through to the window.
class CropShape : public QWidget {
public:
    explicit CropShape(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(kGreen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Entry i names picHandle i, going clockwise from the top-left corner, in the same order that
// handleCursor and handlePlaces use for the index.
const char *const kHandleNames[SizingHandleCount] = {
    "Size top left corner", "Size top edge",    "Size top right corner",  "Size right edge",
    "Size bottom right corner", "Size bottom edge", "Size bottom left corner", "Size left edge",
};

} // namespace

// The picture of a designer whose window does not fit its screen, in a
// scroll area; presses on it go to the engine.
class CropStage : public QWidget {
public:
    // The stage is first made a child of the designer, and FitStageToScreen then places it.
    explicit CropStage(CropDesigner *designer) : QWidget(designer), m_designer(designer)
    {
        setObjectName(QStringLiteral("Stage"));
    }

protected:
    void paintEvent(QPaintEvent *) override { m_designer->paintPicture(this); }
    // Presses are passed on with the stage as their receiver, so pressAt measures them from the
    // stage.
    void mousePressEvent(QMouseEvent *event) override { m_designer->pressAt(this, event); }
    // Moves and releases are passed on unmapped because the engine's move and release handlers use
    // only the recorded cursor, never X and Y.
    void mouseMoveEvent(QMouseEvent *event) override { m_designer->mouseMoveEvent(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { m_designer->mouseReleaseEvent(event); }

private:
    CropDesigner *m_designer;
};

// The window gets a dark blue background with white text, filled automatically behind the picture.
CropDesigner::CropDesigner(CanvasLayer layer) : m_layer(layer)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 192));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Shape1 = new CropShape(this);
    nameControl(Shape1, QStringLiteral("Shape1"), QStringLiteral("Crop rectangle"));
    const QRectF start = sceneDocument().cropTwips(layer);
    placeTwips(Shape1, start.left(), start.top(), start.width(), start.height());
    // Every place Shape1 is given (a drag, the window's scaling) carries its twips.
    Shape1->installEventFilter(this);

    // Handle 0 exists from the start because PlaceSizingHandles takes its size for all eight
    // handles; CreateSizingHandles adds handles 1 to 7.
    picHandle[0] = newHandle();
    // The outline is created after Shape1 and the handle, so it stacks above them and covers the
    // whole window.
    m_outline = new RubberOutline(this);
    m_outline->setGeometry(rect());
}

CropDesigner::~CropDesigner()
{
    // Removing the filter first means that events Shape1 receives while the window is torn down no
    // longer write to the document.
    Shape1->removeEventFilter(this);
    sceneDocument().forgetDesigner(m_layer);
}

QWidget *CropDesigner::newHandle()
{
    // The handle is created on the stage once the stage exists, so that it shares Shape1's
    // coordinates.
    auto *handle = new QWidget(surface());
    handle->setAutoFillBackground(true);
    QPalette pal = handle->palette();
    pal.setColor(QPalette::Window, kGreen);
    handle->setPalette(pal);
    handle->hide();
    handle->installEventFilter(this);
    return handle;
}

void CropDesigner::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

PixelCrop CropDesigner::CropBox(NegativeOrigin origin) const
{
    return CropRectToPixels(drawnTwips(Shape1), origin);
}

bool CropDesigner::OutlineShown() const
{
    return m_outline->shown();
}

QWidget *CropDesigner::surface()
{
    return m_stage ? m_stage : static_cast<QWidget *>(this);
}

void CropDesigner::FitStageToScreen(QWidget *strip)
{
    // The stage is created only once; later calls only fit the scroll area again.
    if (WindowFitsScreen(*this))
        return;
    if (!m_stage) {
        m_stage = new CropStage(this);
        m_stage->setGeometry(QRect(QPoint(0, 0), SceneStageSize));
        // The outline goes last so that it stays above the others on the stage. Each widget's
        // visibility is read before it is moved, because setParent hides a widget and each one is
        // shown again only if it was visible before.
        QList<QWidget *> onStage{Shape1};
        for (QWidget *handle : picHandle)
            if (handle)
                onStage.append(handle);
        onStage.append(m_outline);
        for (QWidget *w : onStage) {
            const bool shown = w->isVisibleTo(this);
            w->setParent(m_stage);
            w->setVisible(shown);
        }
        // From here on, resizeEvent no longer sizes the outline, so it is sized to the stage here.
        m_outline->setGeometry(m_stage->rect());
    }
    ScrollStageToFit(*this, m_stage, strip);
}

void CropDesigner::Form_Unload(bool &cancel)
{
    Q_UNUSED(cancel);
    // The cancel flag is left as it was, so the close goes ahead.
    ResetSceneWizard();
}

void CropDesigner::CreateSizingHandles()
{
    const auto &env = *services().environment;
    // Each handle is 5 pixels square, measured in twips; for example, at 15 twips per pixel a
    // handle is 75 by 75 twips.
    const double w = 5 * env.twipsPerPixelX(), h = 5 * env.twipsPerPixelY();
    for (int i = 0; i < SizingHandleCount; ++i) {
        if (i > 0)
            picHandle[i] = newHandle();
        QWidget *handle = picHandle[i];
        nameControl(handle, QStringLiteral("picHandle%1").arg(i), QString::fromLatin1(kHandleNames[i]));
        // Each handle keeps its position and only its size is set.
        const QRectF at = controlTwips(handle);
        placeTwips(handle, at.left(), at.top(), w, h);
        handle->raise();
        handle->setCursor(handleCursor(i));
    }
    SelectedControl = nullptr;
    // The outline is raised again so that the newly raised handles stay beneath it.
    m_outline->raise();
}

void CropDesigner::Form_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, double X, double Y)
{
    if (Button != Qt::LeftButton)
        return;
    // A sizing that another button started goes on until the left release.
    if (RubberState != Idle)
        return;
    // Only the crop rectangle is moved and sized here.
    if (Shape1->isVisibleTo(this) && RubberRect.SetRectToCtrl(Shape1) && RubberRect.PtInRect(X, Y)) {
        BeginRectMove(Shape1);
        return;
    }
    // A press anywhere else drops the selection and hides the handles.
    SelectedControl = nullptr;
    PlaceSizingHandles(false);
}

void CropDesigner::BeginRectMove(QWidget *control)
{
    PlaceSizingHandles(false);
    SelectedControl = control;
    // For example, a cursor at (420, 310) over a rectangle whose top-left corner is at (400, 300)
    // leaves GrabOffset at (20, 10).
    GrabOffset = GetCursorPos();
    // When a conversion fails, RubberState stays Idle, so no drag starts, and the handles stay
    // hidden.
    if (!RubberRect.SetRectToCtrl(SelectedControl) || !RubberRect.TwipsToScreen(SelectedControl))
        return;
    GrabOffset -= QPoint(RubberRect.Left, RubberRect.Top);
    // The window is repainted at once, without its handles, before the first outline is inverted
    // over it.
    repaint();
    InvertRubberOutline();
    RubberState = Moving;
    captureMouse();
}

void CropDesigner::picHandle_MouseDown(int Index, Qt::MouseButton)
{
    // A sizing can only start on a control that an earlier move selected; the handles appear only
    // after that move's release.
    if (!SelectedControl || RubberState != Idle)
        return;
    if (!RubberRect.SetRectToCtrl(SelectedControl) || !RubberRect.TwipsToScreen(SelectedControl))
        return;
    SizingHandle = int16_t(Index);
    PlaceSizingHandles(false);
    repaint();
    RubberState = Sizing;
    InvertRubberOutline();
    captureMouse();
}

void CropDesigner::Form_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, double, double)
{
    if (RubberState == Moving) {
        // The size is taken before the edges change, so that the rectangle keeps it. For example,
        // with GrabOffset (20, 10) and the cursor at (520, 410), Left becomes 500 and Top becomes
        // 400.
        const int64_t w = RubberRect.Width(), h = RubberRect.Height();
        const QPoint p = GetCursorPos();
        // The first inversion removes the old outline while RubberRect still holds its edges; the
        // second draws the outline at the new edges.
        InvertRubberOutline();
        RubberRect.Left = p.x() - GrabOffset.x();
        RubberRect.Top = p.y() - GrabOffset.y();
        // The size came from these edges, so it fits again.
        RubberRect.SetWidth(w);
        RubberRect.SetHeight(h);
        InvertRubberOutline();
    } else if (RubberState == Sizing) {
        const QPoint p = GetCursorPos();
        InvertRubberOutline();
        applySizing(RubberRect, SizingHandle, p);
        InvertRubberOutline();
    }
}

void CropDesigner::Form_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, double, double)
{
    if (Button != Qt::LeftButton || (RubberState != Moving && RubberState != Sizing))
        return;
    // The last outline is removed before RubberRect turns back into twips. If that conversion
    // fails, Shape1 stays where it was.
    InvertRubberOutline();
    if (RubberRect.ScreenToTwips(SelectedControl))
        RubberRect.SetCtrlToRect(SelectedControl);
    PlaceSizingHandles(true);
    releaseCapture();
    RubberState = Idle;
}

void CropDesigner::PlaceSizingHandles(bool visible)
{
    if (visible && SelectedControl) {
        const auto &env = *services().environment;
        // Handle 0's size is the one used for all eight handles.
        const QRectF size = controlTwips(picHandle[0]);
        const auto places =
            handlePlaces(RubberRect, size.width(), size.height(), env.twipsPerPixelX(), env.twipsPerPixelY());
        for (int i : {0, 4, 1, 5, 2, 6, 3, 7}) {
            const QRectF at = controlTwips(picHandle[i]);
            placeTwips(picHandle[i], places[i].x(), places[i].y(), at.width(), at.height());
        }
    }
    for (QWidget *handle : picHandle)
        if (handle)
            handle->setVisible(visible);
}

void CropDesigner::InvertRubberOutline()
{
    // Right and Bottom become the corner point itself, so the outside edges reach RubberOutline
    // unchanged.
    m_outline->invert(QRect(QPoint(RubberRect.Left, RubberRect.Top), QPoint(RubberRect.Right, RubberRect.Bottom)));
}

void CropDesigner::captureMouse()
{
    // Any earlier grab is released before the new one. Tracking makes moves arrive even when no
    // button is held.
    releaseMouse();
    grabMouse();
    setMouseTracking(true);
    // While this flag is set, takeCursor keeps the cursor inside the window's outer rectangle.
    m_clipped = true;
}

void CropDesigner::releaseCapture()
{
    m_clipped = false;
    setMouseTracking(false);
    releaseMouse();
}

void CropDesigner::abandonDrag()
{
    // The whole list of outlines is cleared instead of inverting the last one, and Shape1 is not
    // touched.
    m_outline->clear();
    releaseCapture();
    RubberState = Idle;
}

void CropDesigner::takeCursor(const QMouseEvent *event)
{
    QPoint p = event->globalPosition().toPoint();
    if (m_clipped) {
        // The cursor stays inside the window's outer rectangle.
        const QRect outer = frameGeometry();
        // frameGeometry's right and bottom are inclusive; for example, with an outer rectangle
        // from x 100 to 899, a cursor at x 950 is held at 899.
        p = QPoint(qBound(outer.left(), p.x(), outer.right()), qBound(outer.top(), p.y(), outer.bottom()));
    }
    m_cursor = p;
}

void CropDesigner::paintEvent(QPaintEvent *)
{
    // Once a stage exists, the stage paints the picture and the window does not.
    if (!m_stage)
        paintPicture(this);
}

void CropDesigner::paintPicture(QWidget *on)
{
    if (m_picture.isNull())
        return;
    // No more than the stage of a larger frame: what lies past it cannot be placed.
    QPainter painter(on);
    // The source rectangle is bounded by the stage size, so a larger picture is cut at its right
    // and bottom.
    painter.drawImage(QPoint(0, 0), m_picture, QRect(QPoint(0, 0), m_picture.size().boundedTo(SceneStageSize)));
}

void CropDesigner::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // Once a stage exists, the outline is sized to the stage instead of the window.
    if (!m_stage)
        m_outline->setGeometry(rect());
}

void CropDesigner::hideEvent(QHideEvent *event)
{
    // Hiding the window in the middle of a drag ends the drag without moving Shape1.
    if (RubberState != Idle)
        abandonDrag();
    Form::hideEvent(event);
}

void CropDesigner::mousePressEvent(QMouseEvent *event)
{
    // A press that a control of the window (the strip, a label in it) let
    // through is not a press on the window's surface.
    if (RubberState == Idle && childAt(event->position().toPoint()))
        return;
    // While a drag lasts, every press reaches the engine, even one over a child control.
    pressAt(this, event);
}

void CropDesigner::pressAt(const QWidget *receiver, QMouseEvent *event)
{
    takeCursor(event);
    // The point is mapped into surface coordinates, so X and Y are measured as Shape1 is. For
    // example, at 15 twips per pixel, a press at (40, 20) gives X 600 and Y 300.
    const QPointF at = surface()->mapFrom(receiver, event->position());
    const auto &env = *services().environment;
    Form_MouseDown(event->button(), event->modifiers(), at.x() * env.twipsPerPixelX(), at.y() * env.twipsPerPixelY());
}

void CropDesigner::mouseMoveEvent(QMouseEvent *event)
{
    takeCursor(event);
    const auto &env = *services().environment;
    Form_MouseMove(event->buttons(), event->modifiers(), event->position().x() * env.twipsPerPixelX(),
                   event->position().y() * env.twipsPerPixelY());
}

void CropDesigner::mouseReleaseEvent(QMouseEvent *event)
{
    takeCursor(event);
    const auto &env = *services().environment;
    Form_MouseUp(event->button(), event->modifiers(), event->position().x() * env.twipsPerPixelX(),
                 event->position().y() * env.twipsPerPixelY());
}

bool CropDesigner::eventFilter(QObject *watched, QEvent *event)
{
    // A dynamic property change on Shape1 copies its twips into the document. Returning false lets
    // the event go on to Shape1.
    if (watched == Shape1 && event->type() == QEvent::DynamicPropertyChange) {
        sceneDocument().setCropTwips(m_layer, drawnTwips(Shape1));
        return false;
    }
    // A press or double click with any button on a handle starts a sizing, and returning true
    // keeps the event from reaching the handle itself.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < SizingHandleCount; ++i) {
            if (picHandle[i] == watched) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                takeCursor(mouse);
                picHandle_MouseDown(i, mouse->button());
                return true;
            }
        }
    }
    // Every other event goes to Form's filter.
    return Form::eventFilter(watched, event);
}
