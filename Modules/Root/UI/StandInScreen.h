#pragma once

#include <QString>
#include <QWidget>

namespace tessaloom {

// STAND-IN for a screen that is not built yet: its name, centred, and one line on what will be
// here, so the window can be used and a person sees where they are.
class StandInScreen final : public QWidget {
public:
    StandInScreen(const QString& title, const QString& detail, QWidget* parent = nullptr);
};

}  // namespace tessaloom
