/*
 * Stacks panels against the top and bottom edges of a widget and gives the remaining space to one
 * panel. The Align methods only record pointers; Arrange does the placing, on each resize or when
 * called. Showing, hiding or resizing a panel therefore needs another Arrange, and recorded panels
 * must outlive their use here.
 */
#include "app/aligned_client.h"

#include <algorithm>

namespace velmora {

AlignedClient::AlignedClient(QWidget* parent) : QWidget(parent) {}

void AlignedClient::AlignTop(QWidget& panel)
{
    top_.push_back(&panel);
}

void AlignedClient::AlignBottom(QWidget& panel)
{
    bottom_.push_back(&panel);
}

void AlignedClient::AlignFill(QWidget& panel)
{
    // A second call replaces the panel given before.
    fill_ = &panel;
}

void AlignedClient::Arrange()
{
    // Hidden panels are asked explicitly, since the client itself may not be shown yet.
    int top = 0;
    for (QWidget* panel : top_) {
        if (!panel->isHidden()) {
            panel->setGeometry(0, top, width(), panel->height());
            top += panel->height();
        }
    }
    int bottom = height();
    for (QWidget* panel : bottom_) {
        if (!panel->isHidden()) {
            // In a client 300 high, bottom panels of 20 and 30 get tops 280 and 250.
            bottom -= panel->height();
            panel->setGeometry(0, bottom, width(), panel->height());
        }
    }
    if (fill_ != nullptr && !fill_->isHidden()) {
        // Where the two stacks meet or overlap, the height is held at 0 instead of going negative.
        fill_->setGeometry(0, top, width(), std::max(0, bottom - top));
    }
}

void AlignedClient::resizeEvent(QResizeEvent*)
{
    Arrange();
}

}  // namespace velmora
