#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QComboBox>

#include "Modules/TextPreferences/FontMenuPreview.h"

namespace tessaloom {

// A menu of font names (families or styles) that tries out the item the pointer rests on: each
// try-out, restore and choice is one call of `write` with the name to put into the form (a restore
// after a try-out calls `restore` instead, when set). The items
// are plain text. The selection comes from the props: a name that is not among the items is shown by
// name all the same (a family the machine lacks), and the item list stays as given. A name too long
// for the menu ends in an ellipsis.
class FontPreviewMenu : public QComboBox {
public:
    explicit FontPreviewMenu(QWidget* parent = nullptr);

    // Replaces the items only when they differ; never reports anything.
    void setItems(const std::vector<std::string>& items);
    // The form's name: shown while the menu is shut, and remembered for the try-outs.
    void setSelection(const std::string& name);
    void setWrite(std::function<void(const std::string&)> write) { write_ = std::move(write); }
    // Puts the remembered name back once a try-out ends without a choice.
    void setRestore(std::function<void(const std::string&)> restore) { restore_ = std::move(restore); }

    const FontMenuPreview& preview() const { return preview_; }

    // What the open menu reports, also called by tests: the pointer rests on the item at `index`,
    // leaves the items, or the user chooses one.
    void restOn(int index);
    void leaveItems();
    void choose(int index);

    void showPopup() override;
    void hidePopup() override;

protected:
    // Draws a name too long for the menu cut short with an ellipsis (the whole name is the tooltip).
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void written(const std::optional<std::string>& name, bool restoring = false);
    void showSelection();
    void afterClosing();

    FontMenuPreview preview_;
    std::vector<std::string> items_;
    std::string selection_;
    std::function<void(const std::string&)> write_;
    std::function<void(const std::string&)> restore_;
    bool opening_ = false;
};

}  // namespace tessaloom
