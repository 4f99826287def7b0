#pragma once

#include <QColor>
#include <QWidget>

namespace velmora {

// A lowered horizontal line, two pixels high: shadow above, highlight below.
class Bevel : public QWidget {
    Q_OBJECT
public:
    explicit Bevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

enum class BevelCut { None, Lowered, Raised };

// A panel framed by an outer and an inner one-pixel bevel, each lowered,
// raised or absent.
class BevelPanel : public QWidget {
    Q_OBJECT
public:
    BevelPanel(BevelCut outer, BevelCut inner, QWidget* parent = nullptr);
    // Fills the inside with the colour instead of the window's background.
    void SetColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BevelCut outer_;
    BevelCut inner_;
    QColor colour_;
};

}  // namespace velmora
