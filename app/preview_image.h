#pragma once

#include <memory>
#include <string>

#include <QString>
#include <QWidget>

#include "capture/preview_display.h"

namespace velmora {

class PreviewPicture;

// The preview control (imgPreview): shows the last previewed file stretched
// into the control with its proportions kept, centred, on white.
class PreviewImage : public QWidget, public PreviewDisplay {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent = nullptr);
    ~PreviewImage() override;

    void LoadFromFile(const std::string& path) override;

signals:
    // A JPEG picture that cannot be decoded when it is first painted: emitted
    // once for that picture, after the paint, which then leaves the area white.
    // Connect it to the error display.
    void pictureFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<PreviewPicture> picture_;
};

}  // namespace velmora
