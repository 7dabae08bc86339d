// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/application.h"

#include "platform/platform.h"
#include "widgets/window_font.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTranslator>

#include <algorithm>

namespace kymalo {

namespace {

// The pixel layout was made for one set of control metrics; Fusion gives the same metrics on every
// desktop. Tooltips wake after 500 ms, sooner than Qt's usual 700.
//
// Every background but the charts' is the palette's button face, as the window's own is. Fusion
// gives a tab widget's pages and its selected tab a lighter shade of it, and shades the inside of a
// group box: here the pages fill themselves with the window's colour, the tabs take their shades
// from that colour, and the group box keeps only its frame.
// Whether a tab bar shows where the focus is: from the moment the keyboard is used on it (a key
// pressed, or the focus brought by Tab or a shortcut) until the mouse is, as browsers show focus.
// The focus the window gives the tabs when it opens, or a click gives them, stays unmarked, so the
// window a mouse user sees is the one the layout was drawn as.
class KeyboardFocusOnTabs : public QObject {
public:
    static constexpr const char* Shown = "kymaloKeyboardFocus";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::KeyPress:
            show(*bar, true);
            break;
        case QEvent::MouseButtonPress:
            show(*bar, false);
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason)
                show(*bar, true);
            else if (reason == Qt::MouseFocusReason)
                show(*bar, false);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    static void show(QWidget& bar, bool shown)
    {
        if (bar.property(Shown).toBool() == shown)
            return;
        bar.setProperty(Shown, shown);
        bar.update();
    }
};

class KymaloStyle : public QProxyStyle {
public:
    KymaloStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (qobject_cast<QTabBar*>(widget) != nullptr)
            widget->installEventFilter(&mKeyboardFocusOnTabs);
    }

    void unpolish(QWidget* widget) override
    {
        widget->removeEventFilter(&mKeyboardFocusOnTabs);
        QProxyStyle::unpolish(widget);
    }
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameGroupBox)
            painter->fillRect(groupBoxInside(*option), option->palette.window());
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_TabBarTabShape) {
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
                // Without the frame feature Fusion shades a tab from the window's colour instead
                // of from its lighter page colour, so the selected tab and its page stay one piece.
                QStyleOptionTab onPage = *tab;
                onPage.features &= ~QStyleOptionTab::HasFrame;
                QProxyStyle::drawControl(element, &onPage, painter, widget);
                if ((tab->state & State_HasFocus) && widget != nullptr
                    && widget->property(KeyboardFocusOnTabs::Shown).toBool())
                    drawTabFocusMark(*tab, *painter);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return ToolTipWakeUpMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    // Fusion marks the focused tab by nothing but its fill, 1.09:1 against the other tab's. The
    // mark runs all round inside the tab, as the scroll bars' and the legend's do, in the text's
    // colour: the tabs and the page around them are all shades of the window's colour, which the
    // text stands out from.
    static void drawTabFocusMark(const QStyleOptionTab& tab, QPainter& painter)
    {
        const QRect edge = tab.rect;
        painter.save();
        painter.setClipRegion(QRegion(edge).subtracted(QRegion(edge.adjusted(
            TabFocusMarkWidth, TabFocusMarkWidth, -TabFocusMarkWidth, -TabFocusMarkWidth))));
        painter.fillRect(edge, tab.palette.color(QPalette::WindowText));
        painter.restore();
    }

    static constexpr int TabFocusMarkWidth = 2;
    static constexpr int ToolTipWakeUpMs = 500;
    KeyboardFocusOnTabs mKeyboardFocusOnTabs;
    // Fusion draws a group box's frame below its title, the height of the title's line and 3 pixels
    // lower; the frame's line and the inner shade beside it take the 3 outermost pixels.
    static constexpr int GroupBoxTitleGap = 3;
    static constexpr int GroupBoxFrameLines = 3;

    QRect groupBoxInside(const QStyleOption& option) const
    {
        const int titleHeight = std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                         option.fontMetrics.height());
        return option.rect.adjusted(GroupBoxFrameLines,
                                    titleHeight + GroupBoxTitleGap + GroupBoxFrameLines,
                                    -GroupBoxFrameLines, -GroupBoxFrameLines);
    }
};

// Every text of ours is fixed French, whatever the user's locale; the texts Qt draws by itself
// (context menus, the message box's button, names a screen reader reads) follow its own French
// catalogue. Only the catalogue is French: numbers keep the user's regional settings.
void useQtsFrenchTexts(QApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

void configureApplication(QApplication& application)
{
    // Before any widget is made: some take their texts from the catalogue only when they are built
    // (the tab bar's scroll buttons).
    useQtsFrenchTexts(application);
    QApplication::setApplicationName(QStringLiteral("Kymalo"));
    QApplication::setApplicationVersion(QStringLiteral(KYMALO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kymalo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mainicon.ico")));
    application.setStyle(new KymaloStyle);
    QApplication::setFont(windowFont());
}

QString fontWarning()
{
    // Qt lists the generic families (Sans Serif, Serif, Monospace) even where fontconfig finds no
    // font at all; only a font that draws has a family of its own.
    const QString used = QFontInfo(QApplication::font()).family();
    if (used.isEmpty())
        return QStringLiteral("no font was found, so every text of the window shows as empty "
                              "boxes. Install the package fonts-freefont-ttf, or mend the font "
                              "configuration.");
    const QString preferred = platform::windowFontFamilies().constFirst();
    if (used.compare(preferred, Qt::CaseInsensitive) == 0)
        return {};
    return QStringLiteral("the font %1 was not found: the texts are drawn in %2 instead. %3")
        .arg(preferred, used, platform::missingFontRemedy());
}

}  // namespace kymalo
