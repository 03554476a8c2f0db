#pragma once

#include <QPoint>
#include <QStringList>

typedef struct _XDisplay Display;

// Pointer and keyboard input through XTest, paced so that Qt sees what a person's hand would
// produce.
class XInput
{
public:
    explicit XInput(Display *display);

    void MoveTo(QPoint at);
    void Press(int button);
    void Release(int button);
    void Click(QPoint at, int button);
    void DoubleClick(QPoint at, int button);
    // Each key named by its keysym ("Return", "KP_5", "a") is pressed and released in turn while
    // the modifiers, if any, are held.
    void Type(const QStringList &keys, const QStringList &modifiers = {});

private:
    Display *display;
};
