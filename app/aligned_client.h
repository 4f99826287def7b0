#pragma once

#include <vector>

#include <QWidget>

namespace velmora {

// A window's client area whose panels keep to its edges: some stacked from the
// top, some from the bottom, and one filling the space between them. Hidden
// panels take no space.
class AlignedClient : public QWidget {
    Q_OBJECT
public:
    explicit AlignedClient(QWidget* parent = nullptr);

    void AlignTop(QWidget& panel);
    // The first panel given sits lowest.
    void AlignBottom(QWidget& panel);
    void AlignFill(QWidget& panel);
    void Arrange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> top_;
    std::vector<QWidget*> bottom_;
    QWidget* fill_ = nullptr;
};

}  // namespace velmora
