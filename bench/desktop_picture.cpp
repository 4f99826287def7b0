/*
 * Paints a made-up desktop into an image without showing a window: the wallpaper first, then five
 * Qt widgets rendered one after another inside drawn frames, then the top panel. The helper
 * functions build each widget with content computed from row and column numbers, so the text and
 * figures repeat from run to run. The amount of content grows with the picture's height, and the
 * frames are fractions of its size. Later drawing covers earlier drawing, so the order of the
 * calls decides which window lies on top.
 */
#include "bench/desktop_picture.h"

#include <memory>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora::bench {
namespace {

constexpr int kTitleBarHeight = 28;

// Paragraphs are numbered from 1 and alternate: an even index gives the English text twice, an odd
// one the Japanese text once. With 0 paragraphs the result is empty.
QString Prose(int paragraphs)
{
    const QString english = QStringLiteral(
        "The capture is saved at once under the next free name, at the depth chosen in the menu, and can then be "
        "copied to the clipboard, shown in the preview and opened in the application of its file type. ");
    const QString japanese = QStringLiteral(
        "キャプチャは直ちに次の空いている名前で保存され、クリップボードへのコピー、プレビュー表示、関連付けられた"
        "アプリケーションでの表示が続きます。保存フォルダと連番の桁数は設定から変更できます。");
    QString text;
    for (int i = 0; i < paragraphs; ++i) {
        text += QStringLiteral("%1. ").arg(i + 1) + (i % 2 == 0 ? english + english : japanese) + "\n\n";
    }
    return text;
}

std::unique_ptr<QWidget> TextWindow(int paragraphs)
{
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->setPlainText(Prose(paragraphs));
    return edit;
}

std::unique_ptr<QWidget> FileListWindow(int rows)
{
    auto tree = std::make_unique<QTreeWidget>();
    tree->setHeaderLabels({"名前", "サイズ", "種類", "更新日時"});
    for (int i = 0; i < rows; ++i) {
        // The tree given as parent owns the item, so nothing here deletes it.
        auto* item = new QTreeWidgetItem(tree.get());
        // Padded to three digits: i = 0 gives capt_001.PNG and i = 1 gives capt_002.BMP, with
        // every third file a PNG.
        item->setText(0, QStringLiteral("capt_%1.%2").arg(i + 1, 3, 10, QChar('0')).arg(i % 3 == 0 ? "PNG" : "BMP"));
        // Scattered but repeatable sizes from 400 to 6399: i = 1 gives 400 + 1919 = 2319 KB.
        item->setText(1, QStringLiteral("%1 KB").arg(400 + (i * 7919) % 6000));
        item->setText(2, i % 3 == 0 ? "PNG 画像" : "BMP 画像");
        // The remainders keep each part valid, with days from 01 to 28: i = 30 gives day 03, hour
        // 06 and minute 30.
        item->setText(3, QStringLiteral("2026-12-%1 %2:%3").arg(1 + i % 28, 2, 10, QChar('0'))
                             .arg(i % 24, 2, 10, QChar('0')).arg((i * 13) % 60, 2, 10, QChar('0')));
    }
    // One row is selected so that the picture also holds highlighted text; of 60 rows it is the
    // one at index 20.
    tree->setCurrentItem(tree->topLevelItem(rows / 3));
    return tree;
}

std::unique_ptr<QWidget> TableWindow(int rows, int columns)
{
    auto table = std::make_unique<QTableWidget>(rows, columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The table takes ownership of the item. Values stay below 10007: row 0, column 0
            // gives 3 * 7 * 37 = 777, while row 20, column 10 gives 14467 and wraps to 4460.
            table->setItem(r, c, new QTableWidgetItem(QString::number((r + 3) * (c + 7) * 37 % 10007)));
        }
    }
    return table;
}

std::unique_ptr<QWidget> FormWindow()
{
    auto form = std::make_unique<QWidget>();
    // The layout is installed on the form, which makes the form the parent of every widget added
    // to it or to its nested layouts. Freeing the form therefore frees them all.
    auto* layout = new QVBoxLayout(form.get());
    auto* fields = new QFormLayout;
    fields->addRow("保存フォルダ", new QLineEdit("/home/user/Pictures/Screenshots"));
    fields->addRow("ファイル名", new QLineEdit("capt_"));
    auto* format = new QComboBox;
    format->addItems({"BMP", "JPG", "PNG"});
    fields->addRow("形式", format);
    layout->addLayout(fields);
    layout->addWidget(new QCheckBox("クリップボードへコピー"));
    layout->addWidget(new QCheckBox("キャプチャ後 プレビュー"));
    auto* progress = new QProgressBar;
    progress->setValue(62);
    layout->addWidget(progress);
    layout->addWidget(new QLabel("Captures go to the save folder under the next free name."));
    auto* buttons = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right; the one at the end of the outer
    // layout takes the spare height, so the fields stay at the top.
    buttons->addStretch();
    buttons->addWidget(new QPushButton("OK"));
    buttons->addWidget(new QPushButton("キャンセル"));
    layout->addLayout(buttons);
    layout->addStretch();
    return form;
}

void DrawWallpaper(QPainter& painter, int width, int height)
{
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(28, 62, 110));
    sky.setColorAt(0.6, QColor(70, 120, 160));
    sky.setColorAt(1, QColor(210, 160, 120));
    painter.fillRect(0, 0, width, height, sky);
    // The glow is centred at 70% of the width and 30% of the height. Beyond its radius the
    // gradient keeps its last colour, which has alpha 0, so filling the whole picture changes only
    // the pixels inside the circle.
    QRadialGradient glow(width * 0.7, height * 0.3, height * 0.5);
    glow.setColorAt(0, QColor(255, 240, 200, 150));
    glow.setColorAt(1, QColor(255, 240, 200, 0));
    painter.fillRect(0, 0, width, height, glow);
}

// The widget drawn as a window at the rectangle: a title bar, then its content.
void DrawWindow(QPainter& painter, QWidget& content, const QString& title, const QRect& frame)
{
    // The same size as the frame but moved 4 pixels right and down. The bar and the content then
    // cover all of it but a strip along the right and bottom edges.
    painter.fillRect(frame.adjusted(4, 4, 4, 4), QColor(0, 0, 0, 60));  // the shadow
    const QRect bar(frame.left(), frame.top(), frame.width(), kTitleBarHeight);
    painter.fillRect(bar, QColor(235, 235, 235));
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(bar.adjusted(12, 0, -90, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    for (int i = 0; i < 3; ++i) {
        // The boxes start 26, 52 and 78 pixels left of the bar's right edge; the title's right
        // inset of 90 keeps the text clear of them.
        painter.drawRect(bar.right() - 26 - 26 * i, bar.top() + 8, 12, 12);
    }
    // The widget is never shown, so its size has to be set here before render lays it out and
    // paints it. A frame must be taller than the title bar to leave room for content.
    content.resize(frame.width(), frame.height() - kTitleBarHeight);
    content.render(&painter, QPoint(frame.left(), frame.top() + kTitleBarHeight));
}

}  // namespace

QImage DesktopPicture(int width, int height)
{
    // The application keeps references to its arguments: they outlive it.
    int argc = 3;
    char name[] = "velmora_bench";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {name, platformOption, platform, nullptr};
    std::optional<QApplication> application;
    // Qt allows one application object at a time, so a running one is reused. A new one is
    // declared before the widgets below and is therefore destroyed after them, as Qt requires.
    if (QApplication::instance() == nullptr) {
        application.emplace(argc, argv);
    }
    // The style applies to the whole application, so a QApplication that was already running keeps
    // Fusion after this call.
    QApplication::setStyle(QStyleFactory::create("Fusion"));

    // The new image's pixels are uninitialised; the wallpaper's first, opaque fill gives every one
    // of them a value.
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    DrawWallpaper(painter, width, height);
    // The windows tile the screen's size in proportion, overlapping a little,
    // with some wallpaper left between them, as on a working desktop.
    const auto at = [&](double left, double top, double right, double bottom) {
        // Fractions become pixels by truncation. For the first window at 1920 x 1080 this gives
        // left 38, top 43 and height 626.
        return QRect(static_cast<int>(left * width), static_cast<int>(top * height),
            static_cast<int>((right - left) * width), static_cast<int>((bottom - top) * height));
    };
    // Whole-number division: 1080 gives 2, and so 60 files and a table of 60 x 12, while 1440
    // still gives 2. Below 540 it is 0 and the lists, table and texts are empty.
    const int scale = height / 540;  // more of everything on larger screens
    const std::unique_ptr<QWidget> files = FileListWindow(30 * scale);
    const std::unique_ptr<QWidget> text = TextWindow(14 * scale);
    const std::unique_ptr<QWidget> table = TableWindow(30 * scale, 6 * scale);
    const std::unique_ptr<QWidget> form = FormWindow();
    const std::unique_ptr<QWidget> notes = TextWindow(8 * scale);
    DrawWindow(painter, *files, "ファイル — Pictures", at(0.02, 0.04, 0.42, 0.62));
    DrawWindow(painter, *text, "README.txt — エディタ", at(0.36, 0.10, 0.80, 0.92));
    DrawWindow(painter, *table, "capture-times.csv", at(0.05, 0.58, 0.45, 0.97));
    DrawWindow(painter, *form, "設定", at(0.74, 0.06, 0.97, 0.46));
    DrawWindow(painter, *notes, "メモ", at(0.70, 0.52, 0.98, 0.95));
    // The panel along the top edge.
    painter.fillRect(0, 0, width, 24, QColor(30, 30, 30));
    painter.setPen(Qt::white);
    painter.drawText(QRect(10, 0, width - 20, 24), Qt::AlignVCenter | Qt::AlignRight, "2026-12-20 21:00");
    // The painter lets go of the image before the image is returned.
    painter.end();
    return picture;
}

}  // namespace velmora::bench
