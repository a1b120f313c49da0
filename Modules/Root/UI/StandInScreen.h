#pragma once

#include <QString>
#include <QWidget>

namespace tessaloom {

// What a root route shows when there is no application store to build its screen on (only a root
// built without the application, as in some tests): the screen's name, centred, and one line on why
// it is empty, so a person still sees where they are.
class StandInScreen final : public QWidget {
public:
    StandInScreen(const QString& title, const QString& detail, QWidget* parent = nullptr);
};

}  // namespace tessaloom
