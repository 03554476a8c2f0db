#pragma once

class QLabel;
class QWidget;

// The toolkit's floor: a plain label where the game puts a cell, coloured silver.
QLabel *AddPlainLabel(QWidget *window, int row, int column);
void Recolour(QLabel *label, int red, int green, int blue);
