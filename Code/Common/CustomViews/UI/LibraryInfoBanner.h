#pragma once

#include <QWidget>

class QLabel;

namespace tessaloom {

// The strip the library shows above its content when it is a screen of the workflow extension: one
// fixed line of text ("userLibrary_banner") at the leading edge, on a violet gradient with rounded
// corners, as wide as it is given.
class LibraryInfoBanner : public QWidget {
public:
    explicit LibraryInfoBanner(QWidget* parent = nullptr);

    QLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

}  // namespace tessaloom
