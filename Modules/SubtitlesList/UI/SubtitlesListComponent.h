#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QWidget>

#include "Modules/Captions/Core/Subtitles.h"

class QListView;
class QVariantAnimation;

namespace tessaloom {

class CueListModel;
class CueListVeil;

// The cues as a scrolling list on "grey20": each row the cue's time span over its text, the selected
// row in "tlYellow" and white, the others at half opacity; a new selection fades the two rows it
// touches on the spring (no overshoot, response 0.5 s) while the list is shown. Rows are painted by a delegate from one
// model, so a transcript of thousands of cues opens and scrolls smoothly; cue texts are drawn as
// plain text, never as markup. While an export runs a veil with a spinner covers the list. The list
// takes the keyboard (by Tab or a click): Up and Down select the cue before or after the selected one.
class SubtitlesListComponent : public QWidget {
public:
    struct Props {
        bool isConvertingSRT = false;
        std::optional<captions::Subtitles> subtitles;
        std::int64_t selectedCuePosition = 1;  // a place in `subtitles`, counted from 1
        std::function<void(std::int64_t place)> selectCue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.isConvertingSRT == b.isConvertingSRT && a.selectedCuePosition == b.selectedCuePosition &&
                   a.subtitles == b.subtitles;
        }
    };

    static constexpr int rowSpacing = 12;
    static constexpr int horizontalPadding = 16;

    explicit SubtitlesListComponent(QWidget* parent = nullptr);

    void setProps(const Props& props);

    QListView* listView() const { return list_; }
    CueListModel* model() const { return model_; }
    QWidget* veil() const;
    // How far `row` is drawn as selected: 1 selected, 0 at half opacity, between while it fades.
    double rowEmphasis(int row) const;
    // The fade between two selected rows, to step it in tests.
    QVariantAnimation* emphasisFade() const { return emphasisFade_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followSelection(bool rowsStartedOver, std::optional<int> before, std::optional<int> after);

    Props props_;
    QListView* list_;
    CueListModel* model_;
    CueListVeil* veil_;
    QVariantAnimation* emphasisFade_;
    // The row coming in and the row going out, each from the emphasis it had when the fade began.
    int risingRow_ = -1;
    double risingFrom_ = 0;
    int fallingRow_ = -1;
    double fallingFrom_ = 0;
};

}  // namespace tessaloom
