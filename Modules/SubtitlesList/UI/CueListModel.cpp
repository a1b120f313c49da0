/*
 * Holds its own copy of the shown cues and the selection, and serves them to the list view by
 * role. Changes come in through update, which picks between a full reset and repainting single
 * rows; the clamping and the time format come from SubtitlesListRules.
 */
#include "Modules/SubtitlesList/UI/CueListModel.h"

#include <climits>

#include "Modules/SubtitlesList/SubtitlesListRules.h"
#include "Platform/Localizer.h"

namespace tessaloom {

bool CueListModel::update(const std::optional<captions::Subtitles>& subtitles, std::int64_t selection) {
    if (subtitles != subtitles_) {
        beginResetModel();
        // The cues and the selection change together inside the reset, so a view that reads the
        // rows afterwards never sees a new set with the old selection.
        subtitles_ = subtitles;
        selection_ = selection;
        endResetModel();
        return true;
    }
    const auto before = selectedRow();
    selection_ = selection;
    const auto after = selectedRow();
    // Rows are compared after clamping: with 5 cues, going from 5 to 9 stays on row 4 and signals
    // nothing.
    if (before == after) return false;
    for (const auto row : {before, after}) {
        if (row) emit dataChanged(index(*row), index(*row), {isSelectedRole});
    }
    return false;
}

std::optional<int> CueListModel::selectedRow() const {
    if (count() == 0) return std::nullopt;
    return static_cast<int>(SubtitlesListRules::clampedPlace(selection_, count()) - 1);
}

int CueListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, which is itself a row, has no children.
    if (parent.isValid()) return 0;
    return static_cast<int>(std::min<std::size_t>(count(), INT_MAX));
}

QVariant CueListModel::data(const QModelIndex& index, int role) const {
    // count() is 0 without subtitles, so passing this check also proves that subtitles_ holds a
    // value for the access below.
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= count()) return {};
    const auto& cue = subtitles_->cues[static_cast<std::size_t>(index.row())];
    switch (role) {
        case timeTextRole:
            // The localized text needs the places %1 and %2; both are filled in a single call.
            return QString::fromStdString(platform::Localizer::localized("subtitles_list_time_range"))
                .arg(QString::fromStdString(SubtitlesListRules::timeText(cue.startTime)),
                     QString::fromStdString(SubtitlesListRules::timeText(cue.endTime)));
        case cueTextRole:
        case Qt::DisplayRole:
            return QString::fromStdString(cue.text);
        case isSelectedRole:
            return SubtitlesListRules::isRowSelected(static_cast<std::size_t>(index.row()), selection_, count());
        default:
            return {};
    }
}

}  // namespace tessaloom
