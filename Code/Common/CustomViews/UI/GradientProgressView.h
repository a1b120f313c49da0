#pragma once

#include <QWidget>

class QTimer;

namespace tessaloom {

// A 4-point bar: a grey track at 30 % opacity across the offered width, and over it a fill from
// #8134FE to #C530FA as wide as that width times the progress (clamped to 0…1; not a number is 0).
// It shows no number. Indeterminate, a short stretch of the fill runs along the track instead.
class GradientProgressView : public QWidget {
public:
    static constexpr int barHeight = 4;

    explicit GradientProgressView(double progress = 0, QWidget* parent = nullptr);

    void setProgress(double progress);
    double progress() const { return progress_; }

    void setIndeterminate(bool indeterminate);
    bool isIndeterminate() const { return indeterminate_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateRunning();

    double progress_ = 0;
    bool indeterminate_ = false;
    int phase_ = 0;
    QTimer* runner_ = nullptr;
};

}  // namespace tessaloom
