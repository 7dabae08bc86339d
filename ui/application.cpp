#include "application.h"

#include <QApplication>
#include <QFont>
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
    QFont font;
    // FreeSans matches the stored label widths best; the others are the usual stand-ins.
    font.setFamilies({QStringLiteral("FreeSans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica"), QStringLiteral("Sans Serif")});
    font.setPixelSize(11);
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
