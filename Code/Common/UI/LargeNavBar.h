#pragma once

#include <string>

#include <QWidget>

class QLabel;

namespace tessaloom {

// A large title bar: the title (shown as passed) in white large-title type at the leading edge,
// 30 pixels below the top. Part "largeNavBarTitle".
class LargeNavBar : public QWidget {
public:
    explicit LargeNavBar(const std::string& title, QWidget* parent = nullptr);
};

}  // namespace tessaloom
