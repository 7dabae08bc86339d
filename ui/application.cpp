#include "application.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The pixel layout was made for one set of control metrics; Fusion gives the same metrics on every
// desktop. Tooltips wake after 500 ms, sooner than Qt's usual 700.
class KymaloStyle : public QProxyStyle {
public:
    KymaloStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return ToolTipWakeUpMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    static constexpr int ToolTipWakeUpMs = 500;
};

}  // namespace

QFont WindowFont()
{
    // The layout gives each text the width the classic 8-point dialog font needed. FreeSans at 11
    // pixels comes closest to it; a wider stand-in (where FreeSans is missing) would push texts out
    // of their boxes, so it is taken a pixel smaller until one of the longest texts fits again.
    constexpr int PixelSize = 11;
    constexpr int SmallestPixelSize = 8;
    const QString probe = QStringLiteral("Longueur d'onde: 100 m");
    constexpr int ProbeWidth = 117;  // its stored width, and the two pixels FreeSans needs more

    QFont font;
    font.setFamilies({QStringLiteral("FreeSans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica"), QStringLiteral("Sans Serif")});
    font.setPixelSize(PixelSize);
    while (font.pixelSize() > SmallestPixelSize && QFontMetrics(font).horizontalAdvance(probe) > ProbeWidth)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void ConfigureApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("Kymalo"));
    QApplication::setApplicationVersion(QStringLiteral(KYMALO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kymalo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mainicon.ico")));
    application.setStyle(new KymaloStyle);
    QApplication::setFont(WindowFont());
}
