#include "GameApplication.h"

#include <QMessageBox>

#include <exception>

TGameApplication::TGameApplication(int &argc, char **argv) : QApplication(argc, argv) { }

bool TGameApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
    return false;
}

QString TGameApplication::ErrorText(const QString &message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text
           + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                            "Press Cancel to kill the program.");
}

void TGameApplication::ReportError(const QString &message)
{
    // Queued so that the dialog's modal loop never runs inside a paint or a press handler.
    QMetaObject::invokeMethod(
            this,
            [this, message] {
                QMessageBox box(QMessageBox::Critical, applicationName(), ErrorText(message),
                                QMessageBox::Ok | QMessageBox::Cancel);
                box.setDefaultButton(QMessageBox::Ok);
                // A failure must not end the program as a success.
                if (box.exec() == QMessageBox::Cancel)
                    exit(1);
            },
            Qt::QueuedConnection);
}
