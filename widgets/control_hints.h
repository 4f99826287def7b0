#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace velmora {

class StatusPanel;

// Hints are the one-line help of controls and menu items, shown only in a
// status panel, never as pop-ups.
void SetHint(QWidget& widget, const QString& hint);
void SetHint(QAction& action, const QString& hint);
// The widget's hint or, when it has none, that of its nearest container that
// has one, up to and including its window; empty when none of them has one.
QString EffectiveHint(const QWidget* widget);

// Shows in the panel the hint of whatever lies under the pointer in any of the
// program's windows (empty outside them), or the highlighted menu item's hint
// while a menu is open. Suppresses every tooltip of the application.
class HintTracker : public QObject {
    Q_OBJECT
public:
    explicit HintTracker(StatusPanel& panel, QObject* parent = nullptr);
    ~HintTracker() override;

    void WatchMenuBar(QMenuBar& menuBar);
    // Looks under the pointer now.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchMenu(QMenu& menu);
    void ShowActionHint(const QAction* action);
    void ShowText(const QString& text);

    // The panel may go before the tracker while its window is being destroyed.
    QPointer<StatusPanel> panel_;
};

}  // namespace velmora
