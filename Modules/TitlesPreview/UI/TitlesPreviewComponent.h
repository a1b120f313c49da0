#pragma once

#include <memory>
#include <optional>

#include <QWidget>

#include "Modules/EditTitles/UI/EditTitlesRoutingViews.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"
#include "Modules/TitlesPreview/TitlesPreviewGeometry.h"
#include "Modules/TitlesPreview/TitlesPreviewProps.h"
#include "Unaflow/flows/Router.h"

class QPushButton;

namespace tessaloom {

class TextEffectsPreviewView;

// The picture of the edit-titles screen: the selected cue drawn as the exported title on a black
// canvas of the frame's shape, two arrows that step through the cues, and the cue list below.
//
// The preview area takes 0.55 of the height on "tlBackground"; the canvas and the black box follow
// TitlesPreviewGeometry, the title picture is laid out at the full canvas and cut to the box. A
// selection outside the cues, a blank cue or no cues draw no title. The cue list is the router's view
// for `subtitlesList`, made once from the first props so that its scrolling survives updates.
class TitlesPreviewComponent : public QWidget {
public:
    using Props = TitlesPreviewProps<unaflow::Router<EditTitlesRoutingViews>>;

    static constexpr int arrowSide = 28;
    static constexpr int arrowBottomInset = 12;
    static constexpr int arrowSideInset = 22;
    static constexpr int listSpacing = 16;
    static constexpr int listBottomMargin = 16;

    explicit TitlesPreviewComponent(QWidget* parent = nullptr);

    void setProps(const Props& props);

    // What the preview view is given for these props: none while no title is drawn.
    static std::optional<TextEffectsRenderer::Props> rendererProps(const Props& props);

    const TitlesPreviewGeometry& canvasGeometry() const { return geometry_; }
    TextEffectsPreviewView* picture() const { return picture_; }
    QWidget* cueList() const { return cueList_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void refresh();

    std::optional<Props> props_;
    TitlesPreviewGeometry geometry_;
    QWidget* previewArea_;
    QWidget* box_;
    TextEffectsPreviewView* picture_;
    QPushButton* previous_;
    QPushButton* next_;
    QWidget* cueList_ = nullptr;
    bool pictureCleared_ = true;  // the picture holds no frame of the current title
};

}  // namespace tessaloom
