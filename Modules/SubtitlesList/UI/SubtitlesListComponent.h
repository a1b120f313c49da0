#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QWidget>

#include "Modules/Captions/Core/Subtitles.h"

class QListView;

namespace tessaloom {

class CueListModel;
class CueListVeil;

// The cues as a scrolling list on "grey20": each row the cue's time span over its text, the selected
// row in "tlYellow" and white, the others at half opacity. Rows are painted by a delegate from one
// model, so a transcript of thousands of cues opens and scrolls smoothly; cue texts are drawn as
// plain text, never as markup. While an export runs a veil with a spinner covers the list.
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Props props_;
    QListView* list_;
    CueListModel* model_;
    CueListVeil* veil_;
};

}  // namespace tessaloom
