#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

namespace tessaloom {

// Watches one widget's size (an event filter, owned by the widget): reports the size when the widget
// is first shown, with `firstReport` true, and then every time the size changes, with it false. A
// resize to the size last reported says nothing, and neither does hiding and showing again; a size
// changed while hidden arrives as one report when the widget is shown again. A widget that is never
// shown is never reported. A reader made for a widget already on screen makes its first report on the
// next turn of the event loop. Deleting the reader stops the reports. Main thread only.
class SizeReader : public QObject {
public:
    using Callback = std::function<void(QSize size, bool firstReport)>;

    SizeReader(QWidget* widget, Callback onChange);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report(QSize size);

    QPointer<QWidget> widget_;
    Callback onChange_;
    std::optional<QSize> lastReported_;
};

// The two forms screens use: the size alone, or the size with the first-report flag.
SizeReader* readSize(QWidget* widget, std::function<void(QSize size)> onChange);
SizeReader* readSizeWithPhase(QWidget* widget, std::function<void(QSize size, bool firstReport)> onChange);

}  // namespace tessaloom
