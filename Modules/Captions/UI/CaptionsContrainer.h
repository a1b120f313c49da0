#pragma once

#include <functional>

#include <QWidget>

namespace tessaloom {

// STAND-IN until the captions tool's root screen is built here: a labelled screen whose one button
// goes back to the application (the root writes false to its captions flag).
class CaptionsContrainer final : public QWidget {
public:
    explicit CaptionsContrainer(std::function<void()> backToApp, QWidget* parent = nullptr);
};

}  // namespace tessaloom
