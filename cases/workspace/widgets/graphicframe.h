#pragma once
// The attachment viewer: a frame filling its tab with a toolbar row (zoom in and out, zoom to
// the selected rectangle, fit page, width or height, drag or select with the mouse, quarter
// turns) above a scrolling image view, and ShowAttachmentStream, which shows one attachment's
// bytes in such a tab, or through a temporary file and its default program.

#include "framework/gui/pagecontrol.h"

#include <QGraphicsView>
#include <QImage>

class QAction;
class QGraphicsPixmapItem;
class QLabel;
class QSpinBox;
class QToolButton;

namespace casedesk {

// The scrolling image view: centred, zoomed by percent or by a fit mode, with the mouse either
// dragging the image or drawing a selection rectangle that stays until the next one.
class TImageScrollBox : public QGraphicsView {
    Q_OBJECT
public:
    enum class ZoomMode { Percent, FitWidth, FitPage, FitHeight };
    enum class MouseMode { Drag, Select };

    explicit TImageScrollBox(QWidget* parent = nullptr);

    // Decodes the content by its extension (BMP, JPG, PNG, TIF; the first picture of a
    // multi-page file). Throws image::ImageError, leaving an empty image, when it cannot.
    void LoadFromStream(const QByteArray& content, const QString& extension);
    const QImage& Image() const { return m_image; }
    void SetImage(const QImage& image);

    double ZoomPercent() const;
    void SetZoomPercent(double percent);
    ZoomMode Mode() const { return m_mode; }
    void SetZoomMode(ZoomMode mode);
    int MaxZoom = 5000;

    MouseMode Mouse() const { return m_mouse; }
    void SetMouseMode(MouseMode mode);
    // True while the mouse selects and a selection rectangle is shown.
    bool HasVisibleBand() const { return m_mouse == MouseMode::Select && !m_band.isEmpty(); }
    // Zooms to the selection rectangle, which then goes.
    void ZoomSelection();

signals:
    // After every change of what is shown (image, zoom, size of the view).
    void Redrawn();
    void BandChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void applyZoom(double scale);
    void applyMode();

    QImage m_image;
    QGraphicsPixmapItem* m_item = nullptr;
    ZoomMode m_mode = ZoomMode::FitWidth;
    MouseMode m_mouse = MouseMode::Drag;
    QRectF m_band;  // scene coordinates
};

class TGraphicFrame : public QWidget {
    Q_OBJECT
public:
    // Fills its owner (its tab).
    explicit TGraphicFrame(QWidget* owner);

    QWidget* FirstGroup = nullptr;
    QLabel* xItem = nullptr;  // "width*height"
    QSpinBox* cxSpinEdit1 = nullptr;
    QToolButton *cxBtZoomIn = nullptr, *cxBtZoomOut = nullptr, *cxBtFitSelect = nullptr,
                *cxBtFitPage = nullptr, *cxBtFitWidth = nullptr, *cxBtFitHeight = nullptr,
                *cxBtHand = nullptr, *cxBtSelect = nullptr, *cxBtLeft = nullptr, *cxBtRight = nullptr;
    QAction* acFitSelect = nullptr;
    QImage FUndoGraphic;
    TImageScrollBox* ImageScrollBox = nullptr;

    void ZoomIn();
    void ZoomOut();
    // A quarter turn of what is shown: -90 to the left, 90 to the right.
    void Rotate(int degrees);
    // Runs the update step of acFitSelect.
    void UpdateFitSelect();

private:
    QToolButton* newButton(const char* glyph, const QString& hint);
    void SpinChanged(int value);
    void ViewerRedrawn();
};

// Shows one attachment: an empty one is refused ("檔案內容大小為0無法查看"); BMP, JPG, PNG and
// TIF (any letter case) in a viewer tab keyed aID (an open one is reused and its picture
// replaced); anything else through a private temporary file aName.EXT opened with its default
// program. The hourglass shows meanwhile.
void ShowAttachmentStream(TevPageControl* aPC, const QByteArray& aStream, const QString& aName,
                          const QString& aExt, const QString& aID);

}  // namespace casedesk
