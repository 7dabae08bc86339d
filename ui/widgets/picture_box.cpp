// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/picture_box.h"

#include <QDirIterator>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <stdexcept>

namespace kymalo {

namespace {
constexpr auto BitmapFolder = ":/";
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
    setFocusPolicy(Qt::NoFocus);
}

namespace {

// The bitmap of that name among the program's resources, its letter case not counting; none when
// there is no such bitmap.
QImage resourceBitmap(const QString& name)
{
    const QString fileName = name + QStringLiteral(".bmp");
    for (QDirIterator entries(QString::fromLatin1(BitmapFolder), QDir::Files); entries.hasNext();) {
        entries.next();
        if (entries.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return QImage(entries.filePath());
    }
    return QImage();
}

}  // namespace

void PictureBox::loadResource(const QString& name)
{
    const QImage picture = resourceBitmap(name);
    if (picture.isNull())
        throw std::runtime_error(QStringLiteral("Resource %1 not found").arg(name).toStdString());
    setPixmap(QPixmap::fromImage(picture));
    resize(picture.size());
    // Smoothing works on full colour: Qt 6.4 scales an 8-bit picture smoothly on worker threads
    // that crash on it.
    mDetailed = resourceBitmap(name + QStringLiteral("@2x")).convertToFormat(QImage::Format_RGB32);
    if (mDetailed.size() != 2 * picture.size())
        mDetailed = QImage();
    mOnScreen = QImage();
}

// At scale 1 the bitmap itself, drawn as a label draws it. Above, the detailed one, on the very
// device pixels the picture's place covers: as it is where those are twice the layout's, and
// brought to their number with smoothing elsewhere, once for each size met. Drawn through the
// layout's scale instead, a picture whose place is a fraction of a pixel wide would be resampled
// once more, and blurred.
void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.m11() <= 1 || mDetailed.isNull() || toDevice.type() > QTransform::TxScale) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    const QPointF corner = toDevice.map(QPointF(0, 0));
    const QPointF farCorner = toDevice.map(QPointF(pixmap().width(), pixmap().height()));
    const QPoint origin(qRound(corner.x()), qRound(corner.y()));
    const QSize onDevice(qRound(farCorner.x()) - origin.x(), qRound(farCorner.y()) - origin.y());
    const qreal ratio = toDevice.m11();
    if (mOnScreen.size() != onDevice || mOnScreen.devicePixelRatio() != ratio) {
        mOnScreen = onDevice == mDetailed.size()
            ? mDetailed
            : mDetailed.scaled(onDevice, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        mOnScreen.setDevicePixelRatio(ratio);
    }
    // Where the layout's scale puts the first of those device pixels.
    painter.drawImage((QPointF(origin) - corner) / ratio, mOnScreen);
}

void PictureBox::click() { emit clicked(); }

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left is held clears this, cancelling the click.
    mPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool releasedOver = mPressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    mPressed = false;
    QLabel::mouseReleaseEvent(event);
    // Comes last, so slots run with the press already cleared.
    if (releasedOver)
        click();
}

}  // namespace kymalo
