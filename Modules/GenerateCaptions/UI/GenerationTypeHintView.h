#pragma once

#include <QWidget>

namespace tessaloom {

// The fixed 490 × 294 panel that explains the two ways to transcribe: a card for this machine and one
// for the cloud, then a Markdown note. Long texts wrap inside the cards; the panel never grows.
class GenerationTypeHintView final : public QWidget {
public:
    static constexpr int panelWidth = 490;
    static constexpr int panelHeight = 294;

    explicit GenerationTypeHintView(QWidget* parent = nullptr);
};

}  // namespace tessaloom
