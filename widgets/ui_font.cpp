#include "widgets/ui_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace velmora {

namespace {

QStringList FontFamilies()
{
    // The designed face first, then its metric-compatible free counterpart,
    // then whatever installed face can write Japanese.
    const QStringList preferred = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPA Pゴシック",
                                   "VL PGothic", "Noto Sans CJK JP", "TakaoPGothic", "IPAGothic"};
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString& family : preferred) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            families << family;
        }
    }
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        if (!families.contains(family, Qt::CaseInsensitive) && !QFontDatabase::isFixedPitch(family)) {
            families << family;
        }
    }
    return families;
}

}  // namespace

QFont UiFont(int pixelSize)
{
    // Asked on each call: a form makes only a few fonts, and the toolkit
    // keeps the font database itself.
    const QStringList families = FontFamilies();
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    if (!families.isEmpty()) {
        font.setFamilies(families);
    }
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace velmora
