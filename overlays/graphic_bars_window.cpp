/*
 * Shows each lane's lap count as a label resized into a bar. Layout decides from the active lanes
 * which labels are visible, with their colour and slot, and keeps the slots in layout_; Draw
 * resizes and relabels just the visible ones from values_. A change of active lanes therefore
 * shows only after Prepare, and SetValues or Reset changes nothing on screen until Draw runs.
 */
#include "overlays/graphic_bars_window.h"

#include "foundation/lanes.h"
#include "screens/page_scale.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace quen {
namespace {

// Colour values are stored as 0x00BBGGRR; a negative one is "no colour".
void PaintLaneColour(QLabel& bar, std::int32_t value)
{
    // With the fill off, the black of the window behind shows through the label.
    bar.setAutoFillBackground(value >= 0);
    if (value < 0)
        return;
    QPalette palette = bar.palette();
    // Red is the lowest byte: 0x00FF8000 splits into red 0x00, green 0x80 and blue 0xFF.
    palette.setColor(QPalette::Window, QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
    palette.setColor(QPalette::WindowText, Qt::black);
    bar.setPalette(palette);
}

} // namespace

GraphicBarsWindow::GraphicBarsWindow(BarChart chart) : chart_(chart)
{
    QFont font;
    font.setFamilies({"Arial Black", "Liberation Sans", "DejaVu Sans"});
    font.setWeight(QFont::Black);
    font.setPixelSize(FrameOf(chart).textPixels);
    for (int i = 0; i < kBarLanes; ++i) {
        // The window owns the label as its Qt parent; bars_ holds plain pointers that must not be
        // deleted.
        auto* bar = new QLabel(this);
        bar->setObjectName(QStringLiteral("bar%1").arg(i + 1));
        bar->setAlignment(Qt::AlignCenter);
        bar->setFont(font);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        bars_[static_cast<std::size_t>(i)] = bar;
    }
    const BarChartFrame& f = FrameOf(chart);
    setGeometry(QRect(f.left, f.top, f.width, f.height).translated(PageOrigin()));
    Layout();
}

void GraphicBarsWindow::Prepare()
{
    const BarChartFrame& f = FrameOf(chart_);
    setGeometry(QRect(f.left, f.top, f.width, f.height).translated(PageOrigin()));
    // Callers must set their values after Prepare, since this clears them; the zero scale makes
    // the Draw below give bars of minimal length.
    Reset();
    Layout();
    Draw();
}

void GraphicBarsWindow::Reset() { values_ = BarValues{}; }

void GraphicBarsWindow::SetValues(const BarValues& values) { values_ = values; }

void GraphicBarsWindow::Layout()
{
    std::array<bool, kBarLanes> active{};
    for (int lane = 1; lane <= kBarLanes; ++lane)
        active[static_cast<std::size_t>(lane - 1)] = LaneActive(lane);
    layout_ = LayoutBars(chart_, active);
    for (int lane = 1; lane <= kBarLanes; ++lane) {
        auto i = static_cast<std::size_t>(lane - 1);
        QLabel& bar = *bars_[i];
        const BarRect& r = layout_[i];
        bar.setVisible(r.visible);
        if (!r.visible)
            continue;
        PaintLaneColour(bar, LaneColorValue(lane));
        bar.setGeometry(r.left, r.top, r.width, r.height);
        bar.setText(QStringLiteral("0"));
    }
}

void GraphicBarsWindow::Draw()
{
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        if (!layout_[i].visible)
            continue;
        // Starts from the stored slot, not from the label's present geometry, so repeated draws do
        // not build on each other.
        BarRect r = DrawnBar(chart_, layout_[i], values_.laps[i], values_.scale);
        bars_[i]->setText(QString::number(values_.laps[i]));
        bars_[i]->setGeometry(r.left, r.top, r.width, r.height);
    }
}

} // namespace quen
