/*
 * Lays out a gradient bar over a row with two size labels and fills all three from one
 * DownloadProgress. The constructor builds the widgets and then goes through setProgress, so the
 * first value and later ones follow the same path. Whether the total is known is decided once per
 * update and drives both the bar's mode and the trailing label.
 */
#include "Code/Common/CustomViews/UI/DownloadProgressView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Code/Common/CustomViews/ProgressFigures.h"
#include "Code/Common/CustomViews/UI/GradientProgressView.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

QLabel* downloadSizeLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Font::caption1());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor(NamedColors::grey70()));
    label->setPalette(palette);
    return label;
}

}  // namespace

DownloadProgressView::DownloadProgressView(const DownloadProgress& progress, QWidget* parent)
    : QWidget(parent),
      bar_(new GradientProgressView(0, this)),
      downloaded_(downloadSizeLabel("downloadProgressDownloaded", this)),
      total_(downloadSizeLabel("downloadProgressTotal", this)) {
    bar_->setObjectName(QStringLiteral("downloadProgressBar"));
    bar_->setFixedWidth(barWidth);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* sizes = new QHBoxLayout;
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->addWidget(downloaded_);
    // The stretch takes the spare width, which holds the downloaded size at the leading edge even
    // while the total is hidden.
    sizes->addStretch(1);
    sizes->addWidget(total_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(bar_);
    column->addLayout(sizes);
    setFixedWidth(barWidth);

    // Comes last because it writes to the bar and both labels.
    setProgress(progress);
}

void DownloadProgressView::setProgress(const DownloadProgress& progress) {
    progress_ = progress;
    const bool unknownTotal = hasUnknownTotal(progress);
    bar_->setIndeterminate(unknownTotal);
    // The fraction is handed over even when the total is unknown; the bar stores it but does not
    // draw it while indeterminate.
    bar_->setProgress(progress.progress);
    downloaded_->setText(QString::fromStdString(downloadSizeText(progress.downloadedMb)));
    total_->setText(unknownTotal ? QString() : QString::fromStdString(downloadSizeText(progress.fileSizeMb)));
    total_->setVisible(!unknownTotal);
}

}  // namespace tessaloom
