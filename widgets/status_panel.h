#pragma once

#include <QString>
#include <QWidget>

namespace velmora {

// A status bar with one lowered panel across its width that shows one line of text.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QString Text() const { return text_; }
    void SetText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace velmora
