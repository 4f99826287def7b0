#pragma once

#include <cstdint>

#include <QWidget>

class QToolButton;

namespace velmora {

// A pair of arrow buttons that moves a position by one within a range, without
// wrapping and without a number of its own. Click is emitted only when a press
// has really moved the position; an arrow at the end of the range does nothing.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int16_t minimum, int16_t maximum, int16_t position, QWidget* parent = nullptr);

    int16_t Position() const { return position_; }
    // Positions outside the range are brought to its nearer end.
    void SetPosition(int16_t position);
    int16_t Minimum() const { return minimum_; }
    int16_t Maximum() const { return maximum_; }

    QToolButton& UpButton() { return *up_; }
    QToolButton& DownButton() { return *down_; }

signals:
    // up: which arrow moved it.
    void Click(bool up);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Step(bool up);

    int16_t minimum_;
    int16_t maximum_;
    int16_t position_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace velmora
