#pragma once

#include <memory>
#include <string>

#include <QWidget>

namespace velmora {

class PreviewPicture;

// The preview control (imgPreview): shows the last previewed file stretched
// into the control with its proportions kept, centred, on white.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent = nullptr);
    ~PreviewImage() override;

    // Reads the file with the reader its extension names; on failure throws
    // PlatformError and keeps the picture shown before.
    void LoadFromFile(const std::string& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<PreviewPicture> picture_;
};

}  // namespace velmora
