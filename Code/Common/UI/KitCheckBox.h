#pragma once

#include <QCheckBox>

namespace tessaloom {

// The kit's check box for the dark panels (the style's own box is dark on dark there): 18 points
// square, an outlined rounded square in "grey50" while off, filled with "tlPrimary", edged in
// "grey50" and ticked in white while on; the edge keeps it at least 3:1 from every dark background
// in both states. The whole square takes the click.
class KitCheckBox : public QCheckBox {
public:
    explicit KitCheckBox(QWidget* parent = nullptr);

    static constexpr int side = 18;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tessaloom
