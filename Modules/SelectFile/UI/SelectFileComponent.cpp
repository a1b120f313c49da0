/*
 * Builds the select-file screen and turns a click or a drop into a selection. Both ways hand one
 * path to the copy queue from the props, and the finished copy is written through the
 * `selectedFile` binding. Callbacks read `props_` when they run, not when they are built, so they
 * follow the latest setProps and do nothing before the first one. The drop zone keeps its own
 * hover state and passes dropped paths up through a callback. Two alert overlays lie over the
 * screen, and setProps shows or hides them.
 */
#include "Modules/SelectFile/UI/SelectFileComponent.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "AccessibilityIds/CaptionsRoot.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/TessaloomAlertView.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/Captions/UI/CaptionsAlertOverlay.h"
#include "Modules/SelectFile/SelectFileSelection.h"
#include "Platform/Localizer.h"
#include "Platform/Widgets/FileDialogs.h"

namespace tessaloom {

namespace fs = std::filesystem;
using AccessibilityIds::CaptionsRoot;

namespace {

QString selectFileText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

template <class View>
void nameSelectFileControl(View& view, CaptionsRoot id) {
    AccessibilityIds::detail::applyIdentifier(view, AccessibilityIds::elementValue(id));
}

// The local files a drag carries, in its order.
std::vector<fs::path> draggedFiles(const QMimeData* data) {
    std::vector<fs::path> files;
    if (!data) return files;
    for (const QUrl& url : data->urls()) {
        // Web addresses and other remote URLs are skipped, so a drag with nothing but links gives
        // an empty list, the same as a drag without data.
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    }
    return files;
}

}  // namespace

// The dashed rounded field that takes drops, tinted while an accepted drag hovers over it.
class SelectFileDropZone final : public QWidget {
public:
    SelectFileDropZone(std::function<void(std::vector<fs::path>)> dropped, QWidget* parent)
        : QWidget(parent), dropped_(std::move(dropped)), highlight_(new QVariantAnimation(this)) {
        setAcceptDrops(true);
        setFixedSize(SelectFileComponent::dropZoneWidth, SelectFileComponent::dropZoneHeight);
        highlight_->setDuration(350);
        highlight_->setEasingCurve(QEasingCurve::InQuad);
        // The animation drives a plain number that paintEvent reads, so each step has to ask for a
        // repaint itself.
        connect(highlight_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            highlightOpacity_ = value.toDouble();
            update();
        });
    }

    bool isTargeted() const { return targeted_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        const auto files = draggedFiles(event->mimeData());
        const bool media = std::any_of(files.begin(), files.end(), [](const fs::path& file) { return isAudioOrVideoFile(file); });
        if (!media) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        setTargeted(true);
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        // The verdict of dragEnterEvent is reused here through `targeted_`, which avoids looking
        // up the file types again on each mouse move.
        if (targeted_) event->acceptProposedAction();
        else event->ignore();
    }
    void dragLeaveEvent(QDragLeaveEvent* event) override {
        setTargeted(false);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override {
        // Every drop counts as taken, an empty one too; what it carries decides what follows.
        event->acceptProposedAction();
        // A drop brings no leave event, so the tint has to be ended here. It happens before the
        // callback, which may start further work.
        setTargeted(false);
        if (dropped_) dropped_(draggedFiles(event->mimeData()));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr double line = 3.0;
        // A pen draws half its width on either side of the path, so the shape is inset by 1.5 to
        // keep the 3-wide line from being cut at the edge: a 700 by 400 field gives a 697 by 397
        // outline.
        const QRectF shape = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        QPainterPath path;
        path.addRoundedRect(shape, 12, 12);
        if (highlightOpacity_ > 0) {
            QColor fill = qColor("tlPrimary");
            // The tint reaches half opacity at most: halfway through the fade, at 0.5, the fill's
            // alpha is 0.25. It is painted before the outline so that the dashes stay on top.
            fill.setAlphaF(static_cast<float>(0.5 * highlightOpacity_));
            painter.fillPath(path, fill);
        }
        QPen pen(qColor("grey20"), line, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        pen.setDashPattern({17 / line, 17 / line});  // in line widths: 17 on, 17 off
        painter.setPen(pen);
        painter.drawPath(path);
    }

private:
    void setTargeted(bool targeted) {
        // Repeated calls with the same state return early, so a running fade is not started over.
        if (targeted == targeted_) return;
        targeted_ = targeted;
        highlight_->stop();
        // The fade begins at the opacity reached so far, not at an end point. If a drag leaves
        // when the tint is at 0.4, it runs from 0.4 down to 0 without a jump.
        highlight_->setStartValue(highlightOpacity_);
        highlight_->setEndValue(targeted ? 1.0 : 0.0);
        if (isVisible()) {
            highlight_->start();
        } else {
            // A hidden field has nothing to animate, so it takes the final value at once and is
            // right when it is next shown.
            highlightOpacity_ = targeted ? 1.0 : 0.0;
        }
    }

    std::function<void(std::vector<fs::path>)> dropped_;
    QVariantAnimation* highlight_;
    bool targeted_ = false;
    double highlightOpacity_ = 0.0;
};

SelectFileComponent::SelectFileComponent() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Capturing `this` is enough here, because the drop zone is a child of this component and
    // cannot outlive it.
    dropZone_ = new SelectFileDropZone([this](std::vector<fs::path> items) { takeDrop(items); }, this);
    nameSelectFileControl(*dropZone_, CaptionsRoot::dropZone);
    row->addWidget(dropZone_, 0, Qt::AlignCenter);

    // The button and labels are laid out inside the drop zone itself, and the stretches at both
    // ends keep them vertically centred in it.
    auto* column = new QVBoxLayout(dropZone_);
    column->setSpacing(8);
    column->addStretch(1);
    auto* select = new StyledButton(MainButtonStyle(), selectFileText("select_file_title"), dropZone_);
    select->setFixedWidth(196);
    select->setAction([this] { selectFromPanel(); });
    nameSelectFileControl(*select, CaptionsRoot::selectFileButton);
    column->addWidget(select, 0, Qt::AlignHCenter);
    const auto addText = [&](const char* key, const QFont& font, const char* colour) {
        auto* label = new QLabel(selectFileText(key), dropZone_);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, qColor(colour));
        label->setPalette(palette);
        column->addWidget(label, 0, Qt::AlignHCenter);
    };
    addText("select_file_description", Font::body(), "grey70");
    addText("select_file_supported_formats", Font::callout(), "grey50");
    column->addStretch(1);

    // The cross and Esc set the offer aside: the saved session stays, to be offered at the next start.
    auto* card = new TessaloomAlertView(
        unaflow::Binding<bool>([this] { return props_ && props_->hasSavedSession; },
                               [this](const bool& presented) {
                                   // Just a change to false is passed on. Writing true does
                                   // nothing, since the offer's presence follows the form's
                                   // `hasSavedSession`.
                                   if (!presented && props_ && props_->onSetSessionAside) props_->onSetSessionAside();
                               }),
        platform::Localizer::localized("session_restore_title"), std::nullopt,
        TessaloomAlertType::actionable(
            {TessaloomActionData::primary(platform::Localizer::localized("session_restore_continue"),
                                          [this] {
                                              if (props_ && props_->onResumeSession) props_->onResumeSession();
                                          }),
             TessaloomActionData::custom(NamedColors::grey50(), platform::Localizer::localized("session_restore_start_new"),
                                         [this] {
                                             if (props_ && props_->onStartNew) props_->onStartNew();
                                         })}));
    nameSelectFileControl(*card, CaptionsRoot::sessionRestoreAlert);
    sessionRestore_ = new CaptionsAlertOverlay(card, QSize(400, 200), this);

    // The restart prompt after the title templates were installed: a kit alert over the screen,
    // whose one button clears the request, so it is shown once.
    auto* restart = new TessaloomAlertView(
        unaflow::Binding<bool>::constant(true), platform::Localizer::localized("restart_alert_title"),
        platform::Localizer::localized("restart_alert_message"),
        TessaloomAlertType::actionable({TessaloomActionData::primary(platform::Localizer::localized("common_ok"), [this] {
            // The flag is cleared in the form, not on the overlay; the overlay closes when the
            // changed form comes back through setProps.
            if (props_) props_->shouldPresentRestartDialogue.set(false);
        })}));
    nameSelectFileControl(*restart, CaptionsRoot::restartAlert);
    restartAlert_ = new CaptionsAlertOverlay(restart, QSize(400, 200), this);
}

SelectFileComponent::~SelectFileComponent() = default;

bool SelectFileComponent::isTargeted() const { return dropZone_->isTargeted(); }
QWidget* SelectFileComponent::dropZone() const { return dropZone_; }

void SelectFileComponent::setProps(const Props& props) {
    // The props are stored first because reconcileRestartAlert reads them from `props_`.
    props_ = props;
    sessionRestore_->setPresented(props.hasSavedSession);
    reconcileRestartAlert();
}

void SelectFileComponent::reconcileRestartAlert() {
    // Needs `props_` to be set, as it is dereferenced without a check; setProps, the caller, sees
    // to that. The flag comes from the value captured with the props, not from the binding.
    restartAlert_->setPresented(props_->shouldPresentRestartDialogueValue);
    // Both alerts can be due at once. Raising this one puts it above the resume offer, so the
    // restart prompt is answered first.
    if (restartAlert_->isPresented()) restartAlert_->raise();
}

void SelectFileComponent::selectFromPanel() {
    // Without props, a panel or a copy queue there is nowhere to send a pick, so the click has no
    // effect and no panel opens.
    if (!props_ || !props_->dialogs || !props_->copies) return;
    platform::FileDialogs::OpenPanel panel;
    panel.allowedExtensions = mediaFileExtensions();
    panel.chooseFiles = true;
    panel.chooseDirectories = true;  // a folder is copied with its contents
    panel.allowsMultipleSelection = false;
    const auto picked = props_->dialogs->runOpenPanel(panel, this);
    // An empty result means that the panel gave no choice; the current selection stays as it was.
    if (picked.empty()) return;
    // The copy may finish after the screen has been closed. QPointer turns null when the component
    // is destroyed, so a late callback is dropped instead of calling into a deleted object.
    QPointer<SelectFileComponent> self(this);
    props_->copies->copy(picked.front(), MediaCopyQueue::Origin::openPanel, [self](const fs::path& copy) {
        if (self) self->select(copy);
    });
}

void SelectFileComponent::takeDrop(const std::vector<fs::path>& items) {
    if (items.empty() || !props_ || !props_->copies) return;
    // Guarded like the panel's copy, since the screen may be gone when the copy is ready.
    QPointer<SelectFileComponent> self(this);
    props_->copies->copy(items.front(), MediaCopyQueue::Origin::drop, [self](const fs::path& copy) {
        if (self) self->select(copy);
    });
}

void SelectFileComponent::select(const fs::path& copy) {
    // The component keeps no selection of its own. The write goes out through the binding, and
    // whoever supplied the props decides what it changes.
    if (props_) props_->selectedFile.set(audioFileForCopy(copy));
}

}  // namespace tessaloom
