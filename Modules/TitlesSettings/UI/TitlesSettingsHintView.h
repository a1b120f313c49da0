#pragma once

#include <QWidget>

namespace tessaloom {

// What the titles settings' hint button shows: a fixed 490 × 505 page of localised Markdown paragraphs
// with two pictures, explaining words per line, the timing of re-flowed titles and lines per title.
class TitlesSettingsHintView : public QWidget {
public:
    explicit TitlesSettingsHintView(QWidget* parent = nullptr);
};

}  // namespace tessaloom
