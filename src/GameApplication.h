#pragma once

#include <QApplication>

// Reports an error that escapes event handling instead of letting it end the program.
class TGameApplication : public QApplication
{
    Q_OBJECT

public:
    TGameApplication(int &argc, char **argv);

    // What the desktop knows the game by: its desktop entry, its window icon and what screen
    // readers are told.
    void SetUp();

    bool notify(QObject *receiver, QEvent *event) override;

    static QString ErrorText(const QString &message);

private:
    void ReportError(const QString &message);
};
