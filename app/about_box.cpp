/*
 * Lays out a fixed-size version dialog by hand: the constructor places the child widgets at
 * absolute pixel positions, and the texts follow in FormCreate. The text labels are fitted to the
 * font last, since fitting measures the text already set. Each child has a Qt parent and is
 * deleted with it. Showing the dialog centres it first.
 */
#include "app/about_box.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/label_fit.h"
#include "app/maker_logo.h"
#include "app/version_texts.h"
#include "widgets/bevel.h"
#include "widgets/bit_button.h"
#include "widgets/camera_icon.h"
#include "widgets/glyphs.h"
#include "widgets/screen_centre.h"
#include "widgets/ui_font.h"

namespace velmora {

namespace {

// Scaled contents stretch the picture to fill the geometry without keeping its proportions, so the
// icon requested at 32 fills a box of 38 by 38.
QLabel* MakePicture(QWidget* parent, const char* name, const QImage& picture, const QRect& geometry)
{
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(geometry);
    image->setScaledContents(true);
    image->setPixmap(QPixmap::fromImage(picture));
    return image;
}

// Top alignment keeps the text where it is when FitHeightToText later makes the label taller.
// Plain text keeps Qt from reading the string as markup.
QLabel* MakeCentredLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(SystemSound& sound, QWidget* parent) : QDialog(parent), sound_(sound)
{
    setObjectName("AboutBox");
    setWindowTitle("バージョン情報");
    // CustomizeWindowHint drops the default title bar buttons, so the hints named here must list
    // what is to remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(UiFont());
    setFixedSize(351, 181);

    Panel1 = new BevelPanel(BevelCut::Lowered, BevelCut::Raised, this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(8, 8, 337, 137);
    ProgramIcon = MakePicture(Panel1, "ProgramIcon", CameraIcon(32), {16, 16, 38, 38});
    ProductName = new QLabel(Panel1);
    ProductName->setObjectName("ProductName");
    ProductName->setTextFormat(Qt::PlainText);
    ProductName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont productFont = UiFont(19);
    productFont.setBold(true);
    ProductName->setFont(productFont);
    ProductName->setGeometry(72, 24, 257, 19);
    Copyright = MakeCentredLabel(Panel1, "Copyright", {8, 72, 321, 12});
    Image1 = MakePicture(Panel1, "Image1", MakerLogo(), {128, 88, 89, 25});
    Label1 = MakeCentredLabel(Panel1, "Label1", {8, 114, 321, 12});
    Label1->setText(MakerAndWebSite);

    cmdOK = new BitButton("OK", Glyph::Ok, this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(136, 152, 89, 25);
    cmdOK->setDefault(true);
    // Enter, Esc, the close box and the button all only close the box.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Must run before the loop below, which measures the texts set here.
    FormCreate();
    // The font's lines may be taller than the designed 12 and 19 pixels, which would cut their descenders.
    for (QLabel* label : {ProductName, Copyright, Label1}) {
        FitHeightToText(*label);
    }
}

void TAboutBox::FormCreate()
{
    sound_.Bell();
    ProductName->setText(ProductVersionText);
    Copyright->setText(CopyrightNotice);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Done before the base handler and at every show event, so a dialog that is hidden and shown
    // again is centred again.
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

}  // namespace velmora
