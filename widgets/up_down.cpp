/*
 * A pair of arrow buttons that moves a number within fixed limits. Arrow clicks and the Up and
 * Down keys all go through Step, which signals only a real change; setting the position from code
 * is silent.
 */
#include "widgets/up_down.h"

#include <algorithm>

#include <QKeyEvent>
#include <QToolButton>

namespace velmora {

namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // Holding the arrow down repeats the click, and so the step.
    button->setAutoRepeat(true);
    return button;
}

}  // namespace

// The minimum must not exceed the maximum, as std::clamp requires.
UpDown::UpDown(int16_t minimum, int16_t maximum, int16_t position, QWidget* parent)
    : QWidget(parent),
      minimum_(minimum),
      maximum_(maximum),
      position_(std::clamp(position, minimum, maximum)),
      up_(MakeArrow(Qt::UpArrow, this)),
      down_(MakeArrow(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { Step(true); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(false); });
}

void UpDown::SetPosition(int16_t position)
{
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDown::Step(bool up)
{
    // Computed as int, so a step up from 32767 gives 32768 and is clamped instead of wrapping.
    const int moved = std::clamp(position_ + (up ? 1 : -1), int{minimum_}, int{maximum_});
    if (moved == position_) {
        return;
    }
    // Stored before the signal, so a handler that reads the position sees the new one.
    position_ = static_cast<int16_t>(moved);
    emit Click(up);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int upperHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upperHeight);
    // The lower arrow takes the odd pixel: height 25 splits into 12 and 13.
    down_->setGeometry(0, upperHeight, width(), height() - upperHeight);
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Step(event->key() == Qt::Key_Up);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velmora
