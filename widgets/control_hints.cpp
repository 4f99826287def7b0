/*
 * Keeps hints as dynamic properties on widgets and actions, and sends the one that applies now to
 * the status panel. Two sources feed it: an event filter on the whole application, which looks up
 * the widget under the pointer, and the hovered signals of the watched menus. While a popup is
 * open the pointer lookup stands back, so the two don't overwrite each other.
 */
#include "widgets/control_hints.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include "widgets/status_panel.h"

namespace velmora {

namespace {

const char* const HintProperty = "velmoraHint";

}  // namespace

void SetHint(QWidget& widget, const QString& hint)
{
    widget.setProperty(HintProperty, hint);
}

void SetHint(QAction& action, const QString& hint)
{
    action.setProperty(HintProperty, hint);
}

QString EffectiveHint(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QString hint = widget->property(HintProperty).toString();
        if (!hint.isEmpty()) {
            return hint;
        }
        // A dialog can have a parent widget too; without this stop it would show hints of the
        // window behind it.
        if (widget->isWindow()) {
            break;
        }
    }
    return {};
}

HintTracker::HintTracker(StatusPanel& panel, QObject* parent) : QObject(parent), panel_(&panel)
{
    qApp->installEventFilter(this);
}

HintTracker::~HintTracker()
{
    qApp->removeEventFilter(this);
}

void HintTracker::WatchMenuBar(QMenuBar& menuBar)
{
    connect(&menuBar, &QMenuBar::hovered, this, &HintTracker::ShowActionHint);
    // Only menus and actions present at this call are followed, so the menu bar must be filled
    // first.
    for (QAction* action : menuBar.actions()) {
        if (QMenu* menu = action->menu()) {
            WatchMenu(*menu);
        }
    }
}

void HintTracker::WatchMenu(QMenu& menu)
{
    connect(&menu, &QMenu::hovered, this, &HintTracker::ShowActionHint);
    // Once the last menu has gone, the control under the pointer speaks again.
    connect(&menu, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, &HintTracker::Refresh); });
    for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu()) {
            WatchMenu(*submenu);
        }
    }
}

void HintTracker::ShowActionHint(const QAction* action)
{
    // An action without a hint clears the panel rather than leaving the previous item's text.
    ShowText(action != nullptr ? action->property(HintProperty).toString() : QString());
}

void HintTracker::Refresh()
{
    if (QApplication::activePopupWidget() != nullptr) {
        return;
    }
    ShowText(EffectiveHint(QApplication::widgetAt(QCursor::pos())));
}

void HintTracker::ShowText(const QString& text)
{
    if (panel_ != nullptr) {
        panel_->SetText(text);
    }
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // Returning true ends the event here, before the widget can show its tooltip.
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
        // The watched object doesn't matter, since Refresh starts again from the pointer's
        // position.
        Refresh();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora
