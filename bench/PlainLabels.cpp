/*
 * Puts 30 x 30 labels on a 31-pixel pitch inside a 20-pixel margin and colours them through their
 * palette, which shows because auto-fill is on.
 */
#include "PlainLabels.h"

#include <QLabel>

QLabel *AddPlainLabel(QWidget *window, int row, int column)
{
    auto *label = new QLabel(window);
    label->setGeometry(20 + 31 * column, 20 + 31 * row, 30, 30);
    label->setAutoFillBackground(true);
    Recolour(label, 192, 192, 192);
    return label;
}

void Recolour(QLabel *label, int red, int green, int blue)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(red, green, blue));
    label->setPalette(palette);
}
