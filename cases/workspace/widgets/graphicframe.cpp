/*
 * Shows an attachment's bytes as a picture in a viewer tab, or hands them to the default program.
 * ShowAttachmentStream picks the way, and TGraphicFrame connects its toolbar to the
 * TImageScrollBox below it. The scroll box holds the picture, the zoom mode and the selection
 * rectangle, and its zoom changes all go through applyZoom. That emits Redrawn, on which the frame
 * writes the zoom and picture size back into the toolbar.
 */
#include "cases/workspace/widgets/graphicframe.h"

#include "cases/workspace/viewerrules.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/tempfiles.h"
#include "platform/image/imageerror.h"
#include "platform/image/pictureformat.h"
#include "platform/ui/docklayout.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QGraphicsPixmapItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace casedesk {
namespace {

// The hourglass while a step runs, the normal cursor after it, whatever happens.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, so a copy would pop one more than was pushed.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Colours of the frame (group background, group captions, editor borders).
const QColor kGroupBackground(0xFF, 0xFB, 0xF0);
const QColor kEditorBorder(0x00, 0x00, 0xFF);

// The toolbar glyphs, drawn rather than stored: a sign on a light square.
QIcon glyph(const char* name)
{
    // The keys are byte arrays, so a lookup compares the characters of the name and not its
    // pointer.
    static const QHash<QByteArray, QString> signs{
        {"ID_ZOOMIN", QStringLiteral("＋")},    {"ID_ZOOMOUT", QStringLiteral("－")},
        {"ID_FITSELECT", QStringLiteral("選")}, {"ID_FITPAGE", QStringLiteral("頁")},
        {"ID_FITWIDTH", QStringLiteral("寬")},  {"ID_FITHEIGHT", QStringLiteral("高")},
        {"ID_HAND", QStringLiteral("拖")},      {"ID_SELECT", QStringLiteral("框")},
        {"ID_LEFT", QStringLiteral("↶")},       {"ID_RIGHT", QStringLiteral("↷")},
    };
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x30, 0x50, 0x90));
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, signs.value(name));
    return QIcon(pixmap);
}

std::optional<image::PictureFormat> viewerFormat(const QString& extension)
{
    return image::pictureFormatForExtension(extension);
}

}  // namespace

// TImageScrollBox ------------------------------------------------------------------------------

TImageScrollBox::TImageScrollBox(QWidget* parent) : QGraphicsView(parent)
{
    // setScene does not take ownership; the view is made the scene's parent so that the scene is
    // deleted with it.
    setScene(new QGraphicsScene(this));
    setAlignment(Qt::AlignCenter);
    // Zooming and resizing both keep the middle of the view in place.
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    // This one item lives as long as the scene; SetImage only swaps its pixmap.
    m_item = scene()->addPixmap(QPixmap());
    m_item->setTransformationMode(Qt::SmoothTransformation);
    setDragMode(QGraphicsView::ScrollHandDrag);
    connect(this, &QGraphicsView::rubberBandChanged, this, [this](QRect viewRect, QPointF from, QPointF to) {
        if (viewRect.isNull())
            return;  // released: the last rectangle stays shown
        // A drag up or to the left gives a negative width or height, which isEmpty would take for
        // no selection; normalizing swaps the corners.
        m_band = QRectF(from, to).normalized();
        viewport()->update();
        emit BandChanged();
    });
}

void TImageScrollBox::LoadFromStream(const QByteArray& content, const QString& extension)
{
    const std::optional<image::PictureFormat> format = viewerFormat(extension);
    try {
        // Thrown inside the try block, so an unknown extension also clears the picture before the
        // error goes on.
        if (!format)
            throw image::ImageError(QStringLiteral("無法顯示此類檔案:%1").arg(extension));
        SetImage(image::decodePicture(content, *format));
    } catch (...) {
        // A reused tab would otherwise go on showing the former attachment's picture.
        SetImage(QImage());
        throw;
    }
}

void TImageScrollBox::SetImage(const QImage& image)
{
    m_image = image;
    m_item->setPixmap(QPixmap::fromImage(image));
    // Left to itself the scene's rectangle grows but never shrinks, so a small picture after a
    // large one would keep the old scroll range.
    scene()->setSceneRect(m_item->boundingRect());
    // The rectangle was drawn on the former picture, so it is dropped. The zoom mode stays: a fit
    // is worked out anew, a fixed percentage is left as it was.
    m_band = QRectF();
    applyMode();
}

double TImageScrollBox::ZoomPercent() const
{
    // applyZoom scales both axes alike and never turns the view, so the horizontal factor alone is
    // the zoom.
    return transform().m11() * 100.0;
}

void TImageScrollBox::SetZoomPercent(double percent)
{
    // Leaves any fit mode, so a later resize no longer changes the zoom. The percentage is held
    // between 1 and MaxZoom and becomes a factor: 250 gives 2.5.
    m_mode = ZoomMode::Percent;
    applyZoom(std::clamp(percent, 1.0, double(MaxZoom)) / 100.0);
}

void TImageScrollBox::SetZoomMode(ZoomMode mode)
{
    m_mode = mode;
    applyMode();
}

void TImageScrollBox::SetMouseMode(MouseMode mode)
{
    m_mouse = mode;
    // Rubber-band dragging makes the base class send the rubberBandChanged signals from which the
    // selection is taken.
    setDragMode(mode == MouseMode::Drag ? QGraphicsView::ScrollHandDrag : QGraphicsView::RubberBandDrag);
    m_band = QRectF();
    viewport()->update();
    // The selection has just been cleared, so listeners such as the zoom-to-selection action must
    // update.
    emit BandChanged();
}

void TImageScrollBox::ZoomSelection()
{
    if (!HasVisibleBand())
        return;
    // Copied before it is cleared, since its size and centre are still needed below.
    const QRectF band = m_band;
    m_band = QRectF();
    const QSize view = viewport()->size();
    // The smaller ratio lets the whole rectangle fit: 200 x 100 in a view of 800 x 600 gives 4 and
    // 6, so 4 is used. Sides below 1 count as 1, which keeps a very thin rectangle from giving a
    // huge ratio.
    const double scale =
        std::min(view.width() / std::max(band.width(), 1.0), view.height() / std::max(band.height(), 1.0));
    // Set before scaling, because a resize under a fit mode would replace this zoom with the
    // fitted one.
    m_mode = ZoomMode::Percent;
    applyZoom(std::min(scale, MaxZoom / 100.0));
    // Centred after scaling, as the scroll range depends on the new scale.
    centerOn(band.center());
    emit BandChanged();
}

void TImageScrollBox::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // The fit modes follow the new view size; with a fixed percentage this only emits Redrawn.
    applyMode();
}

void TImageScrollBox::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (!HasVisibleBand())
        return;
    // Width 0 makes the pen cosmetic: the outline stays one pixel wide at any zoom, although it is
    // drawn in scene coordinates.
    QPen pen(Qt::blue, 0, Qt::DashLine);
    painter->setPen(pen);
    painter->setBrush(QColor(0, 0, 255, 40));
    painter->drawRect(m_band);
}

void TImageScrollBox::applyZoom(double scale)
{
    // Replaces the former transform, so successive zooms do not multiply.
    setTransform(QTransform::fromScale(scale, scale));
    emit Redrawn();
}

void TImageScrollBox::applyMode()
{
    // Nothing to fit here, and a null picture would mean dividing by zero below. Redrawn is still
    // emitted so that the size label follows.
    if (m_mode == ZoomMode::Percent || m_image.isNull()) {
        emit Redrawn();
        return;
    }
    const QSize view = viewport()->size();
    const double byWidth = double(view.width()) / m_image.width();
    const double byHeight = double(view.height()) / m_image.height();
    // A picture of 2000 x 1000 in a view of 1000 x 800 gives 0.5 by width and 0.8 by height;
    // FitPage takes the smaller, 0.5.
    double scale = byWidth;
    if (m_mode == ZoomMode::FitHeight)
        scale = byHeight;
    else if (m_mode == ZoomMode::FitPage)
        scale = std::min(byWidth, byHeight);
    applyZoom(std::clamp(scale, 0.01, MaxZoom / 100.0));
}

// TGraphicFrame --------------------------------------------------------------------------------

TGraphicFrame::TGraphicFrame(QWidget* owner) : QWidget(owner)
{
    ui::setAlign(this, ui::Align::Client);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    FirstGroup = new QWidget(this);
    FirstGroup->setAutoFillBackground(true);
    QPalette palette = FirstGroup->palette();
    palette.setColor(QPalette::Window, kGroupBackground);
    FirstGroup->setPalette(palette);
    auto* row = new QHBoxLayout(FirstGroup);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    cxBtZoomIn = newButton("ID_ZOOMIN", QStringLiteral("拉近"));
    cxBtZoomOut = newButton("ID_ZOOMOUT", QStringLiteral("拉遠"));
    cxBtFitSelect = newButton("ID_FITSELECT", QStringLiteral("縮放選定範圍"));
    cxBtFitPage = newButton("ID_FITPAGE", QStringLiteral("整頁"));
    cxBtFitWidth = newButton("ID_FITWIDTH", QStringLiteral("最大寬度"));
    cxBtFitHeight = newButton("ID_FITHEIGHT", QStringLiteral("最大高度"));
    cxBtHand = newButton("ID_HAND", QStringLiteral("拖曳"));
    cxBtSelect = newButton("ID_SELECT", QStringLiteral("選擇影像"));
    cxBtLeft = newButton("ID_LEFT", QStringLiteral("轉左"));
    cxBtRight = newButton("ID_RIGHT", QStringLiteral("轉右"));
    for (QToolButton* button : {cxBtZoomIn, cxBtZoomOut, cxBtFitSelect, cxBtFitPage, cxBtFitWidth,
                                cxBtFitHeight, cxBtHand, cxBtSelect, cxBtLeft, cxBtRight})
        row->addWidget(button);
    row->addStretch();
    xItem = new QLabel(FirstGroup);
    row->addWidget(xItem);
    row->addSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("顯示比例"), FirstGroup));
    cxSpinEdit1 = new QSpinBox(FirstGroup);
    cxSpinEdit1->setRange(viewer::kMinZoomPercent, viewer::kMaxZoomPercent);
    cxSpinEdit1->setValue(100);
    cxSpinEdit1->setFixedWidth(50 + 16);
    cxSpinEdit1->setFocusPolicy(Qt::ClickFocus);
    cxSpinEdit1->setStyleSheet(
        QStringLiteral("QSpinBox { border: 1px solid %1; }").arg(kEditorBorder.name()));
    row->addWidget(cxSpinEdit1);
    column->addWidget(FirstGroup);

    ImageScrollBox = new TImageScrollBox(this);
    // The view may zoom further than the spin box can show, through a fit mode or a zoom to the
    // selection.
    ImageScrollBox->MaxZoom = viewer::kLargestZoom;
    column->addWidget(ImageScrollBox, 1);

    acFitSelect = new QAction(QStringLiteral("縮放選定範圍"), this);
    connect(acFitSelect, &QAction::triggered, ImageScrollBox, &TImageScrollBox::ZoomSelection);
    // The button now takes its icon, hint and enabled state from the action, so the glyph and hint
    // are set again on the action below.
    cxBtFitSelect->setDefaultAction(acFitSelect);
    acFitSelect->setIcon(glyph("ID_FITSELECT"));
    acFitSelect->setToolTip(QStringLiteral("縮放選定範圍"));

    connect(cxBtZoomIn, &QToolButton::clicked, this, &TGraphicFrame::ZoomIn);
    connect(cxBtZoomOut, &QToolButton::clicked, this, &TGraphicFrame::ZoomOut);
    using Mode = TImageScrollBox::ZoomMode;
    connect(cxBtFitPage, &QToolButton::clicked, this, [this] { ImageScrollBox->SetZoomMode(Mode::FitPage); });
    connect(cxBtFitWidth, &QToolButton::clicked, this,
            [this] { ImageScrollBox->SetZoomMode(Mode::FitWidth); });
    connect(cxBtFitHeight, &QToolButton::clicked, this,
            [this] { ImageScrollBox->SetZoomMode(Mode::FitHeight); });
    using Mouse = TImageScrollBox::MouseMode;
    connect(cxBtHand, &QToolButton::clicked, this, [this] { ImageScrollBox->SetMouseMode(Mouse::Drag); });
    connect(cxBtSelect, &QToolButton::clicked, this, [this] { ImageScrollBox->SetMouseMode(Mouse::Select); });
    connect(cxBtLeft, &QToolButton::clicked, this, [this] { Rotate(-90); });
    connect(cxBtRight, &QToolButton::clicked, this, [this] { Rotate(90); });

    // Connected after the initial value of 100 is set, so building the frame does not switch the
    // view from its fit mode to a percentage.
    connect(cxSpinEdit1, &QSpinBox::valueChanged, this, &TGraphicFrame::SpinChanged);
    connect(ImageScrollBox, &TImageScrollBox::Redrawn, this, &TGraphicFrame::ViewerRedrawn);
    connect(ImageScrollBox, &TImageScrollBox::BandChanged, this, &TGraphicFrame::UpdateFitSelect);
    // No rectangle exists yet, so the action starts disabled.
    UpdateFitSelect();
}

QToolButton* TGraphicFrame::newButton(const char* name, const QString& hint)
{
    auto* button = new QToolButton(FirstGroup);
    button->setFixedSize(24, 24);
    button->setIcon(glyph(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void TGraphicFrame::ZoomIn()
{
    // A changed value already sets the zoom through SpinChanged, but an unchanged one sends no
    // signal. A view fitted to 1500 percent shows 1000 here and stays at 1000, so the direct call
    // is what brings the view to 1000.
    cxSpinEdit1->setValue(viewer::ZoomInPercent(cxSpinEdit1->value()));
    ImageScrollBox->SetZoomPercent(cxSpinEdit1->value());
}

void TGraphicFrame::ZoomOut()
{
    cxSpinEdit1->setValue(viewer::ZoomOutPercent(cxSpinEdit1->value()));
    ImageScrollBox->SetZoomPercent(cxSpinEdit1->value());
}

void TGraphicFrame::Rotate(int degrees)
{
    FUndoGraphic = ImageScrollBox->Image();
    // The picture itself is turned, not the view, so turns add up and the sides swap: 800 x 600
    // becomes 600 x 800, and a fit mode is worked out for the new shape.
    ImageScrollBox->SetImage(FUndoGraphic.transformed(QTransform().rotate(degrees)));
}

void TGraphicFrame::UpdateFitSelect()
{
    acFitSelect->setEnabled(ImageScrollBox->HasVisibleBand());
}

void TGraphicFrame::SpinChanged(int value)
{
    ImageScrollBox->SetZoomPercent(value);
}

void TGraphicFrame::ViewerRedrawn()
{
    // Without the blocker, a fit of 33.3 percent shown as 33 would come back through SpinChanged,
    // set the view to 33 and end the fit mode.
    const QSignalBlocker quiet(cxSpinEdit1);
    // The spin box holds the value to its own range, so a zoom of 1 percent shows as 2 and one of
    // 3000 as 1000.
    cxSpinEdit1->setValue(int(std::lround(ImageScrollBox->ZoomPercent())));
    const QImage& image = ImageScrollBox->Image();
    xItem->setText(QStringLiteral("%1*%2").arg(image.width()).arg(image.height()));
}

// ShowAttachmentStream -------------------------------------------------------------------------

void ShowAttachmentStream(TevPageControl* aPC, const QByteArray& aStream, const QString& aName,
                          const QString& aExt, const QString& aID)
{
    const WaitCursor hourglass;
    const QString ext = aExt.toUpper();
    // Checked before any tab is opened, so an empty attachment leaves no blank tab behind.
    viewer::CheckAttachmentSize(aStream.size());
    if (viewer::IsViewerExtension(ext)) {
        TevTabSheet* sheet =
            OpenFramePage(aPC, aName, aID, [](QWidget* owner) { return new TGraphicFrame(owner); });
        // Looked up in the sheet because a reused tab already has its frame, which is then loaded
        // with the new picture.
        auto* frame = sheet->findChild<TGraphicFrame*>(QString(), Qt::FindDirectChildrenOnly);
        frame->ImageScrollBox->LoadFromStream(aStream, ext);
        return;
    }
    OpenBytesAsTempFile(aStream, aName + u'.' + ext);
}

}  // namespace casedesk
