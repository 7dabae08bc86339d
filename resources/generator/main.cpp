// SPDX-License-Identifier: GPL-3.0-or-later
// kymalo-draw-resources: draws the program's pictures and icons.
//
//   kymalo-draw-resources OUTDIR
//
// writes piconde.bmp, piconde@2x.bmp (the same picture for screens of twice the
// density), mainicon.ico, kymalo.ico and icons/kymalo-16.png,
// icons/kymalo-32.png into OUTDIR. The BMP and ICO bytes are written here
// rather than by Qt's image writers so that their exact layout (8-bit
// palette BMP, 4-bit icons with a 1-bit mask) does not depend on what a given
// Qt version chooses. Everything is drawn from code so the files can be
// regenerated and compared byte for byte.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Little-endian byte writing for the BMP and ICO headers.
void putU8(QByteArray& bytes, int value) { bytes.append(char(value & 0xff)); }
void putU16(QByteArray& bytes, int value)
{
    putU8(bytes, value);
    putU8(bytes, value >> 8);
}
void putU32(QByteArray& bytes, quint32 value)
{
    putU16(bytes, int(value & 0xffff));
    putU16(bytes, int(value >> 16));
}

// BITMAPINFOHEADER, shared by the BMP file and the icon images.
void putInfoHeader(QByteArray& bytes, int width, int height, int bitCount, quint32 imageBytes,
                   int coloursUsed)
{
    putU32(bytes, 40);  // biSize
    putU32(bytes, quint32(width));
    putU32(bytes, quint32(height));  // positive: rows stored bottom-up
    putU16(bytes, 1);                // biPlanes
    putU16(bytes, bitCount);
    putU32(bytes, 0);           // biCompression = BI_RGB, uncompressed
    putU32(bytes, imageBytes);  // biSizeImage
    putU32(bytes, 2835);        // biXPelsPerMeter (72 dpi)
    putU32(bytes, 2835);        // biYPelsPerMeter
    putU32(bytes, quint32(coloursUsed));
    putU32(bytes, 0);  // biClrImportant: all of them
}

void putPalette(QByteArray& bytes, const QVector<QRgb>& colours)
{
    for (QRgb colour : colours) {  // RGBQUAD is blue, green, red, reserved
        putU8(bytes, qBlue(colour));
        putU8(bytes, qGreen(colour));
        putU8(bytes, qRed(colour));
        putU8(bytes, 0);
    }
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The wavelength picture shown next to the wave: 170 x 80, 8-bit palette BMP.

namespace pic {
constexpr int Width = 170;
constexpr int Height = 80;

const QColor Ground(255, 255, 255);
const QColor Edge(128, 128, 128);       // right and bottom border, one exact grey
const QColor Ink(64, 64, 64);           // axis and wave
const QColor AxisShade(192, 192, 192);  // the light line under the axis gives it relief
const QColor Label(96, 96, 96);         // "espace" and the formula: darker than the
                                        // border, or 5-pixel letters fade away
const QColor Red(255, 0, 0);            // arrowheads and caption
const QColor Pink(255, 150, 150);       // arrow shafts
// All inks are on even grey levels or of the form (255, v, v) with v even, so
// that the 256-colour palette below reproduces them exactly.

// Rows and columns are pixel indices; +0.5 puts a one-pixel line on the
// pixel centres so that horizontal lines stay crisp under antialiasing.
constexpr int AxisY = 29;
constexpr int AxisX0 = 6;
constexpr int AxisTipX = 155;
constexpr int AxisHeadLength = 6;
constexpr double AxisHeadHalf = 2.5;  // small enough to stay clear of the "p" of the label

constexpr int WaveX0 = 12;  // the wave leaves the axis here, upwards
constexpr double WavePeriod = 63.0;
constexpr int WavePeriods = 2;
constexpr double WaveAmplitude = 10.0;

constexpr int UpperArrowY = 14;  // crest to crest
constexpr int UpperArrowX0 = 26;
constexpr int UpperArrowX1 = 87;
constexpr int LowerArrowY = 44;  // trough to trough
constexpr int LowerArrowX0 = 60;
constexpr int LowerArrowX1 = 122;
constexpr int ArrowHeadLength = 6;
constexpr double ArrowHeadHalf = 3.0;

// Boxes for the lettering, inclusive pixel ranges. For "espace" the box is
// the x-height band (the p may hang below it); for the others it is the full
// extent of the ink.
const QRect LabelBox(QPoint(143, 21), QPoint(165, 25));
const QRect CaptionBox(QPoint(55, 51), QPoint(124, 60));
const QRect FormulaBox(QPoint(82, 67), QPoint(109, 73));

const QString LabelText = QStringLiteral("espace");
const QString CaptionText = QStringLiteral("longueur d'onde: \u03bb");
const QString FormulaText = QStringLiteral("\u03bb = c . T");
}  // namespace pic

// Lettering this small reads best from the font's outlines scaled to the
// exact box it has to fill, rather than a point size that lands somewhere
// near it. The ink's width maps onto the box's columns; its rows take either
// the x-height band (fitXHeight) or the whole ink from ascender to descender.
// A faint outline stroke thickens the stems a little: squeezed into so few
// pixels, the regular weight turns into pale smudges.
void drawFitted(QPainter& painter, const QString& text, const QRect& box, const QColor& colour,
                bool fitXHeight)
{
    QFont font(QStringLiteral("FreeSans"));
    font.setPixelSize(100);  // large, so the outline is precise before scaling
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    const QFontMetricsF metrics(font);
    const double top = fitXHeight ? -metrics.xHeight() : ink.top();
    const double bottom = fitXHeight ? 0.0 : ink.bottom();

    // The stroke reaches half its width outside the outline; keep that inside the box.
    constexpr double Embolden = 0.2;  // pixels of outline stroke
    const QRectF target =
        QRectF(box).adjusted(Embolden / 2, Embolden / 2, -Embolden / 2, -Embolden / 2);
    const double scaleX = target.width() / ink.width();
    const double scaleY = target.height() / (bottom - top);
    QTransform toBox;
    toBox.translate(target.left(), target.top());
    toBox.scale(scaleX, scaleY);
    toBox.translate(-ink.left(), -top);

    // Widen the outline geometrically and fill it: a pen this thin would be
    // drawn as a hairline, which spills a faint pixel past the box.
    const QPainterPath glyphs = toBox.map(path);
    QPainterPathStroker stroker;
    stroker.setWidth(Embolden);
    stroker.setJoinStyle(Qt::RoundJoin);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(glyphs.united(stroker.createStroke(glyphs)));
    painter.restore();
}

void drawDoubleArrow(QPainter& painter, int y, int x0, int x1)
{
    using namespace pic;
    const double middle = y + 0.5;
    const double left = x0;       // tip on the left edge of pixel x0
    const double right = x1 + 1;  // tip on the right edge of pixel x1

    painter.setPen(QPen(Pink, 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(left + ArrowHeadLength, middle),
                     QPointF(right - ArrowHeadLength, middle));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Red);
    painter.drawPolygon(
        QPolygonF({QPointF(left, middle), QPointF(left + ArrowHeadLength, middle - ArrowHeadHalf),
                   QPointF(left + ArrowHeadLength, middle + ArrowHeadHalf)}));
    painter.drawPolygon(
        QPolygonF({QPointF(right, middle), QPointF(right - ArrowHeadLength, middle - ArrowHeadHalf),
                   QPointF(right - ArrowHeadLength, middle + ArrowHeadHalf)}));
}

// The picture drawn for a screen of that many device pixels to the layout's: every position and
// width is the layout's, so the picture at 2 is the one at 1 with twice the detail.
QImage drawWavelengthPicture(int scale)
{
    using namespace pic;
    QImage image(Width * scale, Height * scale, QImage::Format_RGB32);
    image.fill(Ground);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);

    // Axis: dark line with a light one under it, arrowhead pointing right.
    const double axisMiddle = AxisY + 0.5;
    const double tip = AxisTipX + 1;
    const double headBase = tip - AxisHeadLength;
    painter.setPen(QPen(AxisShade, 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(AxisX0, axisMiddle + 1), QPointF(headBase, axisMiddle + 1));
    painter.setPen(QPen(Ink, 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(AxisX0, axisMiddle), QPointF(headBase, axisMiddle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawPolygon(
        QPolygonF({QPointF(tip, axisMiddle), QPointF(headBase, axisMiddle - AxisHeadHalf),
                   QPointF(headBase, axisMiddle + AxisHeadHalf)}));

    // Wave: y grows downwards, so minus sine makes it leave the axis upwards.
    QPolygonF wave;
    const double waveLength = WavePeriod * WavePeriods;
    for (int i = 0; i <= 4 * int(waveLength); ++i) {
        const double dx = i / 4.0;
        wave << QPointF(WaveX0 + dx,
                        axisMiddle - WaveAmplitude * std::sin(2 * Pi * dx / WavePeriod));
    }
    painter.setPen(QPen(Ink, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(wave);

    drawDoubleArrow(painter, UpperArrowY, UpperArrowX0, UpperArrowX1);
    drawDoubleArrow(painter, LowerArrowY, LowerArrowX0, LowerArrowX1);

    drawFitted(painter, LabelText, LabelBox, Label, true);
    drawFitted(painter, CaptionText, CaptionBox, Red, false);
    drawFitted(painter, FormulaText, FormulaBox, Label, false);

    // Border last and without antialiasing, so it is one exact grey.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(Width - 1, 0, 1, Height), Edge);
    painter.fillRect(QRect(0, Height - 1, Width, 1), Edge);
    painter.end();
    return image;
}

// The picture only ever blends white with greys, and white or pink with red,
// so its colours lie on two lines: the neutral greys and (255, v, v). Every
// second level of each fills the 256 entries, which holds every ink exactly
// (they all sit on even levels) and any blend to within one level, with no
// dithering noise.
QVector<QRgb> wavelengthPalette()
{
    QVector<QRgb> table;
    for (int level = 2; level < 256; level += 2)
        table << qRgb(level, level, level);
    table << qRgb(255, 255, 255);
    for (int level = 0; level < 256; level += 2)
        table << qRgb(255, level, level);
    return table;
}

QImage toIndexed8(const QImage& rgb)
{
    return rgb.convertToFormat(QImage::Format_Indexed8, wavelengthPalette(),
                               Qt::ThresholdDither | Qt::AvoidDither);
}

QByteArray encodeBmp8(const QImage& indexed)
{
    const int width = indexed.width();
    const int height = indexed.height();
    const int stride = (width + 3) & ~3;
    const quint32 pixelBytes = quint32(stride * height);
    const quint32 offset = 14 + 40 + 256 * 4;

    QByteArray bytes;
    bytes.append("BM");
    putU32(bytes, offset + pixelBytes);
    putU32(bytes, 0);  // reserved
    putU32(bytes, offset);
    putInfoHeader(bytes, width, height, 8, pixelBytes, 256);
    QVector<QRgb> table = indexed.colorTable();
    table.resize(256);
    putPalette(bytes, table);
    for (int y = height - 1; y >= 0; --y) {
        bytes.append(reinterpret_cast<const char*>(indexed.constScanLine(y)), width);
        bytes.append(QByteArray(stride - width, '\0'));
    }
    return bytes;
}

// Icons: 16 colours, drawn pixel by pixel (no antialiasing exists in 16 colours).

namespace vga {
// The standard Windows 16-colour palette, in its usual index order.
const QVector<QRgb> Palette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
const QRgb Purple = Palette[5];
const QRgb Grey = Palette[8];
const QRgb Red = Palette[9];
const QRgb Blue = Palette[12];
const QRgb White = Palette[15];
}  // namespace vga

// A small canvas of solid pixels on a transparent ground.
class PixelCanvas {
public:
    explicit PixelCanvas(int size) : mImage(size, size, QImage::Format_ARGB32)
    {
        mImage.fill(Qt::transparent);
    }
    void set(int x, int y, QRgb colour)
    {
        if (mImage.rect().contains(x, y))
            mImage.setPixel(x, y, colour);
    }
    void hline(int x0, int x1, int y, QRgb colour)
    {
        for (int x = x0; x <= x1; ++x)
            set(x, y, colour);
    }
    void vline(int x, int y0, int y1, QRgb colour)
    {
        for (int y = y0; y <= y1; ++y)
            set(x, y, colour);
    }
    // One sine period from x0 (on the axis, going up) to x0 + period,
    // continuous: each column fills the rows the curve passes through, with a
    // square brush so the crests are as thick as the steep flanks.
    void sine(int x0, int period, int axisY, double amplitude, int thickness, QRgb colour)
    {
        auto yAt = [&](double x) {
            return axisY - amplitude * std::sin(2 * Pi * (x - x0) / period);
        };
        for (int x = x0; x <= x0 + period; ++x) {
            const int fromY = qRound(yAt(std::max<double>(x0, x - 0.5)));
            const int toY = qRound(yAt(std::min<double>(x0 + period, x + 0.5)));
            const int top = std::min(fromY, toY);
            const int bottom = std::max(fromY, toY);
            for (int offset = 0; offset < thickness; ++offset)
                vline(x + offset, top, bottom + thickness - 1, colour);
        }
    }
    const QImage& image() const { return mImage; }

private:
    QImage mImage;
};

// λ drawn by hand for each size: at 6 to 12 pixels a font's glyph without
// antialiasing comes out ragged, a pixel pattern stays clean.  'X' is ink.
const char* const Lambda12[] = {
    "XXX.......", "..XXX.....", "...XX.....", "....XX....", "....XX....", "....XXX...",
    "...XXXX...", "...XX.XX..", "..XX..XX..", "..XX...XX.", ".XX....XX.", "XX......XX",
};
const char* const Lambda6[] = {
    "XX...", "..X..", "..X..", ".X.X.", ".X.X.", "X...X",
};

template <size_t Rows>
void stamp(PixelCanvas& canvas, const char* const (&pattern)[Rows], int x, int y, QRgb colour)
{
    for (size_t row = 0; row < Rows; ++row)
        for (int col = 0; pattern[row][col]; ++col)
            if (pattern[row][col] == 'X')
                canvas.set(x + col, y + int(row), colour);
}

QImage drawIcon32()
{
    PixelCanvas canvas(32);
    constexpr int AxisY = 16;
    // Axis across the middle, arrowhead at the right edge.
    canvas.hline(0, 31, AxisY, vga::Blue);
    for (int i = 1; i <= 3; ++i)
        canvas.vline(31 - i, AxisY - i, AxisY + i, vga::Blue);

    // White arrow near the top right; a grey outline keeps it visible on a
    // light desktop.
    constexpr int ArrowY = 5;
    constexpr int ArrowX0 = 19;
    constexpr int ArrowTip = 30;
    for (int x = ArrowX0 - 1; x <= ArrowTip - 4; ++x) {
        canvas.set(x, ArrowY - 2, vga::Grey);
        canvas.set(x, ArrowY + 2, vga::Grey);
    }
    canvas.vline(ArrowX0 - 1, ArrowY - 1, ArrowY + 1, vga::Grey);
    canvas.hline(ArrowX0, ArrowTip - 4, ArrowY - 1, vga::White);
    canvas.hline(ArrowX0, ArrowTip - 4, ArrowY, vga::White);
    canvas.hline(ArrowX0, ArrowTip - 4, ArrowY + 1, vga::White);
    for (int i = 0; i <= 4; ++i) {
        canvas.vline(ArrowTip - 4 + i, ArrowY - (4 - i), ArrowY + (4 - i), vga::White);
        canvas.set(ArrowTip - 4 + i, ArrowY - (4 - i) - 1, vga::Grey);
        canvas.set(ArrowTip - 4 + i, ArrowY + (4 - i) + 1, vga::Grey);
    }
    canvas.set(ArrowTip + 1, ArrowY, vga::Grey);

    // Red sine, one period, crest upper left and trough lower right.
    // It ends on the axis just before the arrowhead, so the two don't merge.
    canvas.sine(0, 26, AxisY, 11.0, 2, vga::Red);

    // λ below the axis on the left, purple shadow then red.
    stamp(canvas, Lambda12, 4, 20, vga::Purple);
    stamp(canvas, Lambda12, 3, 19, vga::Red);
    return canvas.image();
}

QImage drawIcon16()
{
    PixelCanvas canvas(16);
    constexpr int AxisY = 8;
    canvas.hline(0, 15, AxisY, vga::Purple);
    canvas.sine(0, 15, AxisY, 6.0, 1, vga::Red);
    stamp(canvas, Lambda6, 1, 10, vga::Purple);
    return canvas.image();
}

// One icon image: BITMAPINFOHEADER (height doubled for the mask), 16-entry palette, 4-bit colour
// rows, then the 1-bit AND mask (1 = transparent). A pixel outside the palette is a fault of the
// drawing: there is no right index for it, and the icon must not be written.
std::optional<QByteArray> encodeIconImage(const QImage& image)
{
    const int size = image.width();
    const int colourStride = ((size * 4 + 31) / 32) * 4;
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray bytes;
    putInfoHeader(bytes, size, 2 * size, 4, quint32((colourStride + maskStride) * size), 0);
    putPalette(bytes, vga::Palette);

    bool inPalette = true;
    QByteArray colourRows;
    QByteArray maskRows;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(colourStride, '\0');
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            int index = 0;  // transparent pixels are black under a set mask bit
            if (qAlpha(pixel) == 0) {
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
            } else {
                index = int(vga::Palette.indexOf(pixel | 0xff000000u));
                if (index < 0) {
                    std::fprintf(stderr,
                                 "error: icon pixel %d,%d (#%06x) is not a palette colour\n", x, y,
                                 pixel & 0xffffffu);
                    inPalette = false;
                    index = 0;
                }
            }
            row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
        }
        colourRows += row;
        maskRows += mask;
    }
    if (!inPalette)
        return std::nullopt;
    return bytes + colourRows + maskRows;
}

std::optional<QByteArray> encodeIco(const QVector<QImage>& images)
{
    QByteArray directory;
    putU16(directory, 0);  // reserved
    putU16(directory, 1);  // type: icon
    putU16(directory, int(images.size()));
    QVector<QByteArray> bodies;
    quint32 offset = quint32(6 + 16 * images.size());
    for (const QImage& image : images) {
        const std::optional<QByteArray> body = encodeIconImage(image);
        if (!body)
            return std::nullopt;
        bodies << *body;
        putU8(directory, image.width());
        putU8(directory, image.height());
        putU8(directory, 16);  // colours
        putU8(directory, 0);
        putU16(directory, 1);  // planes
        putU16(directory, 4);  // bits per pixel
        putU32(directory, quint32(body->size()));
        putU32(directory, offset);
        offset += quint32(body->size());
    }
    for (const QByteArray& body : bodies)
        directory += body;
    return directory;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "cannot create %s/icons\n", argv[1]);
        return 1;
    }

    const QImage icon32 = drawIcon32();
    const QImage icon16 = drawIcon16();
    bool ok = writeFile(out.filePath(QStringLiteral("piconde.bmp")),
                        encodeBmp8(toIndexed8(drawWavelengthPicture(1))));
    ok = writeFile(out.filePath(QStringLiteral("piconde@2x.bmp")),
                   encodeBmp8(toIndexed8(drawWavelengthPicture(2))))
        && ok;
    const std::optional<QByteArray> mainIcon = encodeIco({icon32});
    const std::optional<QByteArray> windowIcon = encodeIco({icon32, icon16});
    if (!mainIcon || !windowIcon)
        return 1;
    ok = writeFile(out.filePath(QStringLiteral("mainicon.ico")), *mainIcon) && ok;
    ok = writeFile(out.filePath(QStringLiteral("kymalo.ico")), *windowIcon) && ok;
    ok = icon16.save(out.filePath(QStringLiteral("icons/kymalo-16.png")), "PNG") && ok;
    ok = icon32.save(out.filePath(QStringLiteral("icons/kymalo-32.png")), "PNG") && ok;
    return ok ? 0 : 1;
}
