#pragma once

#include <optional>

#include <QPushButton>

#include "widgets/glyphs.h"

namespace velmora {

// A push button that lays out its glyph and caption itself, centred over the
// whole face with the 4-pixel gap between them, so that the designed captions
// fit the designed sizes; the caption's mnemonic is underlined.
class BitButton : public QPushButton {
    Q_OBJECT
public:
    BitButton(const QString& caption, std::optional<Glyph> glyph, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Glyph> glyph_;
};

}  // namespace velmora
