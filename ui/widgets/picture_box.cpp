// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/picture_box.h"

#include <QDirIterator>
#include <QMouseEvent>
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

void PictureBox::loadResource(const QString& name)
{
    const QString fileName = name + QStringLiteral(".bmp");
    for (QDirIterator entries(QString::fromLatin1(BitmapFolder), QDir::Files); entries.hasNext();) {
        entries.next();
        if (entries.fileName().compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        const QPixmap picture(entries.filePath());
        if (picture.isNull())
            break;
        setPixmap(picture);
        resize(picture.size());
        return;
    }
    throw std::runtime_error(QStringLiteral("Resource %1 not found").arg(name).toStdString());
}

void PictureBox::click() { emit clicked(); }

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    mPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool releasedOver = mPressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    mPressed = false;
    QLabel::mouseReleaseEvent(event);
    if (releasedOver)
        click();
}

}  // namespace kymalo
