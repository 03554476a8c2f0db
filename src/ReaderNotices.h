#pragma once

#include <QObject>
#include <QString>

class QEvent;
class QWidget;

// Readers hear of a press once the board has been repainted, so that a spread shows as fast
// with a reader as without one: a notice comes after Qt's repaint, which runs at low priority,
// and, on X, once the X server has drawn it.

// Whether a screen reader listens; without one there is nothing to tell.
bool BoardIsRead();

// Posts a notice to the subject, below Qt's repaint priority; the subject's event handler takes
// it (IsNotice), waits for the window's repaint to show (WaitUntilDrawn) and tells the reader.
void PostNoticeAfterRepaint(QWidget *window, QObject *subject);
bool IsNotice(const QEvent *event);
// Returns once the display shows the window's repaint.
void WaitUntilDrawn(QWidget *window);

// Carries the window's latest announcement. It has no widget, so nothing of it shows on the
// screen; a reader hears it when it is shown.
class TAnnouncement : public QObject
{
    Q_OBJECT

public:
    // The window's announcement, made the first time it is asked for.
    static TAnnouncement *Of(QWidget *window);
    // The same, or nothing where none has been made.
    static TAnnouncement *Find(const QWidget *window);

    // Shows the text to readers once the window's repaint shows, after the notices of the cells
    // the press changed, posted before it.
    void Announce(const QString &text);
    const QString &Text() const { return text; }

protected:
    bool event(QEvent *event) override;

private:
    explicit TAnnouncement(QWidget *window);

    QString text;
};
