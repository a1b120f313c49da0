#pragma once

#include <QWidget>

#include "Code/Common/Captions/DownloadProgress.h"

class QLabel;

namespace tessaloom {

class GradientProgressView;

// A download as the user follows it: a 300-wide gradient bar over the downloaded size (leading) and
// the total size (trailing). A download of unknown total runs its bar indeterminate and prints no total.
class DownloadProgressView : public QWidget {
public:
    static constexpr int barWidth = 300;

    explicit DownloadProgressView(const DownloadProgress& progress = {}, QWidget* parent = nullptr);

    void setProgress(const DownloadProgress& progress);
    const DownloadProgress& progress() const { return progress_; }

    GradientProgressView* bar() const { return bar_; }

private:
    DownloadProgress progress_;
    GradientProgressView* bar_;
    QLabel* downloaded_;
    QLabel* total_;
};

}  // namespace tessaloom
