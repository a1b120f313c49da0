#pragma once

#include <cstdint>
#include <optional>

#include <QAbstractListModel>

#include "Modules/Captions/Core/Subtitles.h"

namespace tessaloom {

// The rows of the cue list: one per shown cue. A new selection repaints the two rows it touches; a
// new cue set resets the model (only then does the list start over).
class CueListModel final : public QAbstractListModel {
public:
    enum Role { timeTextRole = Qt::UserRole + 1, cueTextRole, isSelectedRole };

    using QAbstractListModel::QAbstractListModel;

    // True when the cue set changed, so the rows started over.
    bool update(const std::optional<captions::Subtitles>& subtitles, std::int64_t selection);
    // The row of the selection, clamped to the rows; none without rows.
    std::optional<int> selectedRow() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::size_t count() const { return subtitles_ ? subtitles_->cues.size() : 0; }

    std::optional<captions::Subtitles> subtitles_;
    std::int64_t selection_ = 1;
};

}  // namespace tessaloom
