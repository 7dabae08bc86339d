#include "application.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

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

// Every text of ours is fixed French, whatever the user's locale; the texts Qt draws by itself
// (context menus, the message box's button, names a screen reader reads) follow its own French
// catalogue. Only the catalogue is French: numbers keep the user's regional settings.
void UseQtsFrenchTexts(QApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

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
    // Before any widget is made: some take their texts from the catalogue only when they are built
    // (the tab bar's scroll buttons).
    UseQtsFrenchTexts(application);
    QApplication::setApplicationName(QStringLiteral("Kymalo"));
    QApplication::setApplicationVersion(QStringLiteral(KYMALO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kymalo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mainicon.ico")));
    application.setStyle(new KymaloStyle);
    QApplication::setFont(WindowFont());
}
