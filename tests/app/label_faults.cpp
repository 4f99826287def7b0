/*
 * Finds labels whose text or frame does not fit the place a layout gives them. It walks the labels
 * under a widget, skips those with nothing to show, and tests the others for three faults: text
 * outside the label, label outside its parent, label overlapping a sibling. Each fault becomes a
 * line of text, so one label can give several.
 */
#include "tests/app/label_faults.h"

#include <QLabel>
#include <QString>

namespace velmora::test_support {
namespace {

std::string Describe(const QRect& rect)
{
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// Where the label puts its text: the font's lines, ascent to descent, as the
// label breaks and aligns them in its contents.
QRect TextRect(const QLabel& label)
{
    int flags = static_cast<int>(label.alignment());
    if (label.wordWrap()) {
        flags |= Qt::TextWordWrap;
    }
    // QLabel hides the & of a shortcut only when it has a buddy, so without one the text is
    // measured with it.
    if (label.buddy() != nullptr) {
        flags |= Qt::TextShowMnemonic;
    }
    return label.fontMetrics().boundingRect(label.contentsRect(), flags, label.text());
}

}  // namespace

std::vector<std::string> LabelFaults(const QWidget& top)
{
    std::vector<std::string> faults;
    for (const QLabel* label : top.findChildren<QLabel*>()) {
        // isVisibleTo() also holds for a window not shown yet, so a layout can be checked without
        // opening it.
        if (label->text().isEmpty() || !label->isVisibleTo(&top)) {
            continue;
        }
        const std::string name = label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"";
        const QRect place = label->geometry();
        if (const QRect text = TextRect(*label); !label->contentsRect().contains(text)) {
            faults.push_back(name + ": text " + Describe(text) + " outside the label's " +
                             Describe(label->contentsRect()));
        }
        const QWidget* panel = label->parentWidget();
        if (!panel->contentsRect().contains(place)) {
            faults.push_back(name + ": label " + Describe(place) + " outside " + panel->objectName().toStdString() +
                             " " + Describe(panel->contentsRect()));
        }
        // Siblings share the parent's coordinates, so the geometries compare directly. Rectangles
        // that merely touch do not intersect.
        for (const QWidget* other : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != label && other->isVisibleTo(&top) && other->geometry().intersects(place)) {
                faults.push_back(name + ": label " + Describe(place) + " under " + other->objectName().toStdString() +
                                 " " + Describe(other->geometry()));
            }
        }
    }
    return faults;
}

}  // namespace velmora::test_support
