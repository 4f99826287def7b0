/*
 * Installs the translation into the running application and checks samples of Qt's own texts in
 * Japanese: standard buttons, the file dialog and a line edit's context menu.
 */
#include "platform/qt/qt_translation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace {

// Collects the texts of all push buttons below the widget, at any depth.
QStringList ButtonTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QPushButton* button : widget.findChildren<QPushButton*>()) {
        texts << button->text();
    }
    return texts;
}

TEST(QtTranslation, QtsOwnDialogsAndButtonsSpeakJapanese)
{
    // Comes first, because these widgets take their texts when they are created.
    InstallQtTranslation(*qApp);

    const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "キャンセル");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), "はい(&Y)");

    // The dialog of the open-chosen command.
    QFileDialog dialog;
    // A native dialog would not have the Qt child widgets looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.findChild<QLabel*>("lookInLabel")->text(), "アドレス:");
    EXPECT_EQ(dialog.findChild<QLabel*>("fileNameLabel")->text(), "ファイル名(&N):");
    EXPECT_TRUE(ButtonTexts(dialog).contains("開く(&O)")) << ButtonTexts(dialog).join('|').toStdString();
    EXPECT_TRUE(ButtonTexts(dialog).contains("キャンセル")) << ButtonTexts(dialog).join('|').toStdString();

    QLineEdit edit;
    // The caller owns this menu.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // Only the start is compared, as a shortcut may follow the text.
    EXPECT_TRUE(menu->actions().front()->text().startsWith("元に戻す(&U)"));
}

}  // namespace
}  // namespace velmora
